/*
 * Shows the model's snippets as editable cards. Every edit follows the same path: copy the list
 * out of the model, change the copy, store it whole. The geaendert signal for that field then runs
 * abgleichen(), which passes the list, the cards kept by id and the layout to
 * ZeilenAbgleich::gleicheAb. Buttons therefore never add or remove a card themselves; they only
 * change the list.
 */
#include "Vokami/Einstellungsfenster/TextbausteinSeite.h"

#include "Vokami/Einstellungsfenster/Karte.h"
#include "Vokami/Einstellungsfenster/ListenFeld.h"
#include "Vokami/Einstellungsfenster/SeitenKontext.h"
#include "Vokami/Einstellungsfenster/SeitenText.h"
#include "Vokami/Einstellungsfenster/SettingsModel.h"
#include "Vokami/Einstellungsfenster/Stil.h"
#include "Vokami/Einstellungsfenster/ZeilenAbgleich.h"
#include "Vokami/Malen/Schrift.h"
#include "Vokami/Panels/Piktogramme.h"
#include "VokamiCore/Einstellungen/Textbaustein.h"
#include "VokamiCore/Texte/Texte.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

using Feld = SettingsModel::Feld;
using Liste = QList<Textbaustein>;

namespace {

using SeitenText::t;

// Edits the snippet with the id in the model's list and stores the whole list.
template <typename Aendern>
void aendereBaustein(SettingsModel& model, const QUuid& id, Aendern aendern) {
    // This is a local copy, so nothing reaches the model before setze(). An id that is no longer
    // in the list changes no snippet, but the list is stored all the same.
    Liste liste = model.wertAls<Liste>(Feld::textbausteine);
    for (Textbaustein& b : liste)
        if (b.id == id) aendern(b);
    model.setze(Feld::textbausteine, QVariant::fromValue(liste));
}

} // namespace

TextbausteinSeite::TextbausteinSeite(SeitenKontext& kontext, QWidget* parent)
    : QWidget(parent)
    , kontext_(kontext) {
    auto* spalte = new QVBoxLayout(this);
    spalte->setContentsMargins(0, 0, 0, 0);
    spalte->setSpacing(16);
    auto* notiz = new QLabel(t("baustein.fuss"));
    notiz->setTextFormat(Qt::PlainText);
    notiz->setWordWrap(true);
    notiz->setFont(Schrift::system(11));
    notiz->setStyleSheet(QStringLiteral("color: %1;").arg(Stil::css(Stil::sekundaer())));
    spalte->addWidget(notiz);
    liste_ = new QVBoxLayout;
    liste_->setSpacing(16);
    spalte->addLayout(liste_);
    hinzufuegen_ = new QPushButton(QStringLiteral("+  ") + t("baustein.hinzufuegen"));
    hinzufuegen_->setObjectName(QLatin1String(Stil::prominent));
    spalte->addWidget(hinzufuegen_);

    SettingsModel& model = kontext.model();
    QPointer<SettingsModel> m(&model);
    connect(hinzufuegen_, &QPushButton::clicked, this, [m] {
        if (!m) return;
        // The fresh id is what ties the new entry to its card and to the handlers of that card
        // from now on.
        Liste liste = m->wertAls<Liste>(Feld::textbausteine);
        // The name is the text of the moment, stored as plain text.
        liste.append({QUuid::createUuid(), t("baustein.neuer"), QString(), QString()});
        m->setze(Feld::textbausteine, QVariant::fromValue(liste));
    });
    // Builds the cards for snippets that are already stored. It needs liste_ to exist, and the
    // connection below takes care of later changes.
    abgleichen();
    connect(&model, &SettingsModel::geaendert, this, [this](Feld f) {
        if (f == Feld::textbausteine) abgleichen();
    });
}

// The result is a copy of plain pointers and does not keep the card alive, so it should not be
// held across a change of the list.
TextbausteinSeite::Karte TextbausteinSeite::karte(const QUuid& id) const {
    const auto it = karten_.find(id);
    return it == karten_.end() ? Karte{} : it->second;
}

QList<QWidget*> TextbausteinSeite::karten() const {
    QList<QWidget*> reihe;
    // Read from the layout because karten_ is sorted by id, not by the order shown. Layout items
    // that hold no widget are skipped.
    for (int i = 0; i < liste_->count(); ++i)
        if (QWidget* w = liste_->itemAt(i)->widget()) reihe.append(w);
    return reihe;
}

TextbausteinSeite::Karte TextbausteinSeite::baueKarte(const QUuid& id) {
    Karte k;
    // The leading :: is needed: inside this class, Karte means the nested struct of pointers, not
    // the card widget.
    auto* karte = new ::Karte(std::nullopt, std::nullopt, this);
    k.karte = karte;
    auto* kopf = new QHBoxLayout;
    k.name = new QLineEdit;
    k.name->setPlaceholderText(t("baustein.name"));
    k.name->setFont(Schrift::system(13, Schrift::Gewicht::halbfett));
    k.name->setStyleSheet(
        QStringLiteral("QLineEdit { color: white; background: transparent; border: none; }"));
    kopf->addWidget(k.name, 1);
    k.loeschen = new QPushButton;
    k.loeschen->setIcon(
        Piktogramme::icon(QStringLiteral("trash"), QColor::fromRgb(255, 105, 97), 16));
    k.loeschen->setObjectName(QLatin1String(Stil::destruktiv));
    k.loeschen->setAccessibleName(t("baustein.loeschen"));
    k.loeschen->setFlat(true);
    kopf->addWidget(k.loeschen);
    karte->fuegeHinzu(kopf);
    k.ausloeser = ListenFeld::zeile(t("baustein.ausloeser"));
    karte->fuegeHinzu(k.ausloeser);
    k.inhalt = ListenFeld::mehrzeilig(t("baustein.inhalt"), 4);
    karte->fuegeHinzu(k.inhalt);

    SettingsModel& model = kontext_.model();
    QPointer<SettingsModel> m(&model);
    // textEdited reports typing but not setText(), so showing a model value in the field does not
    // store it again. The handler captures the id and not a position, so it still finds its
    // snippet after others have been added or removed.
    connect(k.name, &QLineEdit::textEdited, this, [m, id](const QString& s) {
        if (m) aendereBaustein(*m, id, [&](Textbaustein& b) { b.name = s; });
    });
    connect(k.ausloeser, &QLineEdit::textEdited, this, [m, id](const QString& s) {
        if (m) aendereBaustein(*m, id, [&](Textbaustein& b) { b.ausloeser = s; });
    });
    // QPlainTextEdit has no textEdited signal. textChanged also fires when code sets the text, and
    // it carries no text, so the handler reads it from the editor. The captured editor is the
    // sender itself and thus exists whenever the handler runs.
    QPlainTextEdit* inhalt = k.inhalt;
    connect(inhalt, &QPlainTextEdit::textChanged, this, [m, id, inhalt] {
        const QString s = inhalt->toPlainText();
        if (m) aendereBaustein(*m, id, [&](Textbaustein& b) { b.inhalt = s; });
    });
    connect(k.loeschen, &QPushButton::clicked, this, [m, id] {
        if (!m) return;
        Liste liste = m->wertAls<Liste>(Feld::textbausteine);
        // Matching by id removes the right entry even if its position has changed since the card
        // was built.
        liste.removeIf([&](const Textbaustein& b) { return b.id == id; });
        m->setze(Feld::textbausteine, QVariant::fromValue(liste));
    });
    return k;
}

void TextbausteinSeite::abgleichen() {
    // &Karte::karte tells the helper which pointer in the struct is the card's outer widget. The
    // first callback makes the parts for an id, the second puts a snippet's values into them.
    // Typing leads here as well, because the edit handlers store the same field this page listens
    // to.
    ZeilenAbgleich::gleicheAb(
        kontext_.model().wertAls<Liste>(Feld::textbausteine), karten_, liste_, &Karte::karte,
        [this](const QUuid& id) { return baueKarte(id); },
        [](const Karte& k, const Textbaustein& b) {
            ListenFeld::zeige(k.name, b.name);
            ListenFeld::zeige(k.ausloeser, b.ausloeser);
            ListenFeld::zeige(k.inhalt, b.inhalt);
        });
}
