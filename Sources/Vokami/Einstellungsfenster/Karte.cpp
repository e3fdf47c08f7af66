/*
 * Stacks an optional title, a glass card and an optional footnote in one column. Rows added by a
 * page go into the inner layout on the glass card, so title and footnote stay outside it.
 */
#include "Vokami/Einstellungsfenster/Karte.h"

#include "Vokami/Einstellungsfenster/Stil.h"
#include "Vokami/Malen/Farben.h"
#include "Vokami/Malen/Schrift.h"
#include "Vokami/Overlays/Glas/GlasKarte.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {

// Sets the colour in the palette and in the label's own style sheet; where both apply, Qt lets the
// style sheet win.
void faerbe(QLabel* l, const QColor& farbe) {
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, farbe);
    l->setPalette(p);
    l->setStyleSheet(QStringLiteral("color: %1;").arg(Stil::css(farbe)));
}

} // namespace

QString Karte::titelText(const QString& titel) {
    return titel.toUpper();
}

Karte::Karte(std::optional<QString> titel, std::optional<QString> fuss, QWidget* parent)
    : QWidget(parent) {
    auto* spalte = new QVBoxLayout(this);
    spalte->setContentsMargins(0, 0, 0, 0);
    spalte->setSpacing(9);
    // Only a missing title leaves titel_ null; an empty string still creates a label and takes up
    // its spacing.
    if (titel) {
        titel_ = new QLabel(titelText(*titel), this);
        titel_->setTextFormat(Qt::PlainText);
        QFont f = Schrift::system(11, Schrift::Gewicht::halbfett);
        f.setLetterSpacing(QFont::AbsoluteSpacing, 1.2);
        titel_->setFont(f);
        faerbe(titel_, Farben::mitDeckkraft(Stil::akzent(), 0.9));
        spalte->addWidget(titel_);
    }
    auto* karte = new GlasKarte(12, Farben::srgb(0.3, 0.52, 0.92), this);
    inhalt_ = new QVBoxLayout(karte);
    inhalt_->setContentsMargins(16, 16, 16, 16);
    inhalt_->setSpacing(12);
    spalte->addWidget(karte);
    if (fuss) {
        fuss_ = new QLabel(*fuss, this);
        fuss_->setTextFormat(Qt::PlainText);
        fuss_->setWordWrap(true);
        fuss_->setFont(Schrift::system(11));
        faerbe(fuss_, Stil::sekundaer());
        spalte->addWidget(fuss_);
    }
}

// The layout gives the widget the glass card as its parent, which then owns it.
void Karte::fuegeHinzu(QWidget* w) {
    inhalt_->addWidget(w);
}

void Karte::fuegeHinzu(QLayout* l) {
    inhalt_->addLayout(l);
}
