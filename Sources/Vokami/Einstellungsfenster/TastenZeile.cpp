/*
 * Builds the row's widgets once and afterwards only changes their text, colour, visibility and
 * enabled state in zeige(). The row remembers nothing about its key, so each call of zeige() must
 * pass the whole state. Clicks leave through the callbacks given at construction, and the row does
 * not change itself in response.
 */
#include "Vokami/Einstellungsfenster/TastenZeile.h"

#include "Vokami/Einstellungsfenster/Stil.h"
#include "Vokami/Malen/Farben.h"
#include "Vokami/Malen/Schrift.h"
#include "VokamiCore/Texte/Texte.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

TastenZeile::TastenZeile(const QString& titel, std::function<void()> aendern, QWidget* parent)
    : TastenZeile(titel, std::move(aendern), Optionen{}, parent) {}

TastenZeile::TastenZeile(const QString& titel, std::function<void()> aendern, Optionen optionen,
                         QWidget* parent)
    : QWidget(parent)
    , optionen_(std::move(optionen)) {
    auto* reihe = new QHBoxLayout(this);
    reihe->setContentsMargins(0, 0, 0, 0);
    auto* beschriftung = new QLabel(titel, this);
    beschriftung->setTextFormat(Qt::PlainText);
    beschriftung->setFont(Schrift::system(13));
    reihe->addWidget(beschriftung);
    reihe->addStretch(1);
    status_ = new QLabel(this);
    status_->setTextFormat(Qt::PlainText);
    status_->setFont(Schrift::system(13, Schrift::Gewicht::mittel));
    reihe->addWidget(status_);
    // The button exists only with a callback; otherwise entfernen_ stays null, which zeige() has
    // to check.
    if (optionen_.entfernen) {
        entfernen_ = new QPushButton(Texte::text(QStringLiteral("tasten.entfernen")), this);
        entfernen_->setFont(Schrift::system(13));
        connect(entfernen_, &QPushButton::clicked, this, [this] {
            if (optionen_.entfernen) optionen_.entfernen();
        });
        reihe->addWidget(entfernen_);
    }
    aendern_ = new QPushButton(this);
    aendern_->setFont(Schrift::system(13));
    connect(aendern_, &QPushButton::clicked, this, [aendern = std::move(aendern)] {
        if (aendern) aendern();
    });
    reihe->addWidget(aendern_);
    // Starts the row as one without a key, showing leerText and hiding the remove button, until
    // the owner passes real values. It needs status_ and aendern_ to exist already.
    zeige({}, false);
}

void TastenZeile::zeige(const QString& name, bool aufnahme, bool gesperrt,
                        const QString& abgelehnt) {
    // Later lines override earlier ones. While recording, the prompt replaces the name, and a
    // refused key replaces the prompt: with "A" refused, the status is the tipptText message with
    // A filled in. Outside a recording an empty name gives way to leerText, and abgelehnt is
    // ignored.
    QString text = aufnahme ? Texte::text(QStringLiteral("tasten.druecke")) : name;
    if (aufnahme && !abgelehnt.isEmpty())
        text = Texte::text(QStringLiteral("tasten.tipptText")).arg(abgelehnt);
    if (!aufnahme && name.isEmpty()) text = optionen_.leerText;
    const QColor farbe = aufnahme ? Stil::sekundaer() : Farben::srgb(0.85, 0.85, 0.85);
    status_->setText(text);
    status_->setStyleSheet(QStringLiteral("color: %1;").arg(Stil::css(farbe)));
    aendern_->setText(aufnahme ? QStringLiteral("…")
                               : Texte::text(QStringLiteral("tasten.aendern")));
    aendern_->setEnabled(!aufnahme && !gesperrt);
    if (entfernen_) entfernen_->setVisible(!name.isEmpty() && !aufnahme);
}
