/*
 * Edits the model's alias list by taking a copy, changing it and storing the whole list again. The
 * handlers do not touch the rows: a geaendert signal for the alias field leads to abgleichen,
 * which matches rows to entries by id, has new rows built by baueZeile and fills in the values.
 * The model is thus the one source of what the rows show, and the id is what links a row's
 * handlers to its entry.
 */
#include "Vokami/Einstellungsfenster/VerzeichnisseSeite.h"

#include "Vokami/Einstellungsfenster/Karte.h"
#include "Vokami/Einstellungsfenster/ListenFeld.h"
#include "Vokami/Einstellungsfenster/OrdnerDialog.h"
#include "Vokami/Einstellungsfenster/SeitenKontext.h"
#include "Vokami/Einstellungsfenster/SeitenText.h"
#include "Vokami/Einstellungsfenster/SettingsModel.h"
#include "Vokami/Einstellungsfenster/Stil.h"
#include "Vokami/Einstellungsfenster/ZeilenAbgleich.h"
#include "Vokami/Panels/Piktogramme.h"
#include "VokamiCore/Einstellungen/PfadAlias.h"
#include "VokamiCore/Texte/Texte.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <set>

using Feld = SettingsModel::Feld;
using AliasListe = QList<PfadAlias>;

namespace {

using SeitenText::t;

// Reads the list afresh on each call, so an edit in one row keeps what was stored from the others.
// The entry is found by id because positions shift when rows are removed. With an unknown id
// nothing is altered, yet the list is still stored.
template <typename Aendern>
void aendereAlias(SettingsModel& model, const QUuid& id, Aendern aendern) {
    AliasListe liste = model.wertAls<AliasListe>(Feld::verzeichnisAliase);
    for (PfadAlias& a : liste)
        if (a.id == id) aendern(a);
    model.setze(Feld::verzeichnisAliase, QVariant::fromValue(liste));
}

// A flat button showing a pictogram (and a text when given) in one colour.
QPushButton* symbolKnopf(const QString& symbol, const QString& text, const QString& name,
                         const QColor& farbe) {
    auto* k = new QPushButton(text);
    k->setIcon(Piktogramme::icon(symbol, farbe, 16));
    k->setIconSize(QSize(16, 16));
    k->setFlat(true);
    // The folder and remove buttons carry no text, so a screen reader depends on this name.
    k->setAccessibleName(name);
    k->setStyleSheet(QStringLiteral("QPushButton { color: %1; background: transparent; "
                                    "border: none; padding: 2px 4px; }")
                         .arg(Stil::css(farbe)));
    return k;
}

} // namespace

VerzeichnisseSeite::VerzeichnisseSeite(SeitenKontext& kontext, QWidget* parent)
    : QWidget(parent)
    , kontext_(kontext) {
    // The system of asking is a replaceable function: it starts as the real dialog and is looked
    // up at each click, so a caller can put another one in after construction.
    waehleOrdner = &OrdnerDialog::frage;
    auto* spalte = new QVBoxLayout(this);
    spalte->setContentsMargins(0, 0, 0, 0);
    auto* karte = new Karte(t("verz.titel"), t("verz.fuss"), this);
    liste_ = new QVBoxLayout;
    liste_->setSpacing(8);
    karte->fuegeHinzu(liste_);
    hinzufuegen_ =
        symbolKnopf(QStringLiteral("plus.circle"), t("verz.neu"), t("verz.neu"), Stil::akzent());
    // setStyleSheet replaces the whole sheet, so the alignment is appended to the one from
    // symbolKnopf; otherwise its colour and borderless look would be lost.
    hinzufuegen_->setStyleSheet(hinzufuegen_->styleSheet() +
                                QStringLiteral("QPushButton { text-align: left; }"));
    karte->fuegeHinzu(hinzufuegen_);
    spalte->addWidget(karte);

    QPointer<SettingsModel> m(&kontext.model());
    connect(hinzufuegen_, &QPushButton::clicked, this, [m] {
        if (!m) return;
        AliasListe liste = m->wertAls<AliasListe>(Feld::verzeichnisAliase);
        // The new entry gets a fresh id and blank texts. No row is built here; it appears when the
        // model reports the changed list.
        liste.append({QUuid::createUuid(), QString(), QString()});
        m->setze(Feld::verzeichnisAliase, QVariant::fromValue(liste));
    });
    abgleichen();
    connect(&kontext.model(), &SettingsModel::geaendert, this, [this](Feld f) {
        if (f == Feld::verzeichnisAliase) abgleichen();
    });
}

// Returns a copy of the widget pointers, all null for an unknown id. The widgets still belong to
// the page and are deleted once their entry leaves the list, so the result should not be kept.
VerzeichnisseSeite::Zeile VerzeichnisseSeite::zeile(const QUuid& id) const {
    const auto it = zeilen_.find(id);
    return it == zeilen_.end() ? Zeile{} : it->second;
}

void VerzeichnisseSeite::waehleOrdnerFuer(const QUuid& id) {
    // Calling an empty std::function would throw, so an unset waehleOrdner is treated like a
    // cancelled dialog.
    const QString gewaehlt = waehleOrdner ? waehleOrdner(window()) : QString();
    if (gewaehlt.isEmpty()) return;
    // Cleaning drops a trailing slash, which matters for the name below: "/srv/daten/" has an
    // empty file name, "/srv/daten" gives "daten".
    QString pfad = QDir::cleanPath(gewaehlt);
    SettingsModel& model = kontext_.model();
    // Read after the dialog has returned, since the entry may have been removed while it was open.
    // Without this check aendereAlias would store an unchanged list.
    const AliasListe vorher = model.wertAls<AliasListe>(Feld::verzeichnisAliase);
    const bool gibtEs =
        std::any_of(vorher.begin(), vorher.end(), [&](const PfadAlias& a) { return a.id == id; });
    if (!gibtEs) return;
    // Path and, for an unnamed row, the folder's name as one change: one write of the file.
    aendereAlias(model, id, [&](PfadAlias& a) {
        a.pfad = pfad;
        if (a.name.isEmpty()) {
            // The root folder "/" has no file name, so the path itself becomes the alias name
            // there.
            const QString ordner = QFileInfo(pfad).fileName();
            a.name = ordner.isEmpty() ? pfad : ordner;
        }
    });
}

// The fields start blank; gleicheAb fills them right after inserting the row. The handlers capture
// the id rather than a position, so they still hit the right entry after others were added or
// removed.
VerzeichnisseSeite::Zeile VerzeichnisseSeite::baueZeile(const QUuid& id) {
    Zeile z;
    z.zeile = new QWidget;
    auto* reihe = new QHBoxLayout(z.zeile);
    reihe->setContentsMargins(0, 0, 0, 0);
    reihe->setSpacing(8);
    z.name = ListenFeld::zeile(t("verz.name"));
    z.name->setFixedWidth(130);
    z.pfad = ListenFeld::zeile(t("verz.pfad"));
    z.ordner = symbolKnopf(QStringLiteral("folder"), {}, t("verz.waehlen"), Stil::akzent());
    z.entfernen = symbolKnopf(QStringLiteral("minus.circle"), {}, t("verz.entfernen"),
                              QColor::fromRgbF(1, 0.23, 0.19, 0.8));
    reihe->addWidget(z.name);
    reihe->addWidget(z.pfad, 1);
    reihe->addWidget(z.ordner);
    reihe->addWidget(z.entfernen);

    QPointer<SettingsModel> m(&kontext_.model());
    // textEdited fires for the user's typing but not for setText, so values put in from the model
    // are not written back to it.
    connect(z.name, &QLineEdit::textEdited, this, [m, id](const QString& s) {
        if (m) aendereAlias(*m, id, [&](PfadAlias& a) { a.name = s; });
    });
    connect(z.pfad, &QLineEdit::textEdited, this, [m, id](const QString& s) {
        if (m) aendereAlias(*m, id, [&](PfadAlias& a) { a.pfad = s; });
    });
    connect(z.ordner, &QPushButton::clicked, this, [this, id] { waehleOrdnerFuer(id); });
    connect(z.entfernen, &QPushButton::clicked, this, [m, id] {
        if (!m) return;
        AliasListe liste = m->wertAls<AliasListe>(Feld::verzeichnisAliase);
        liste.removeIf([&](const PfadAlias& a) { return a.id == id; });
        m->setze(Feld::verzeichnisAliase, QVariant::fromValue(liste));
    });
    return z;
}

void VerzeichnisseSeite::abgleichen() {
    // The member pointer &Zeile::zeile tells the template which widget stands for the whole row:
    // that one is placed in the layout and, on removal, deleted together with its child fields.
    ZeilenAbgleich::gleicheAb(
        kontext_.model().wertAls<AliasListe>(Feld::verzeichnisAliase), zeilen_, liste_,
        &Zeile::zeile, [this](const QUuid& id) { return baueZeile(id); },
        [](const Zeile& z, const PfadAlias& a) {
            ListenFeld::zeige(z.name, a.name);
            ListenFeld::zeige(z.pfad, a.pfad);
        });
}
