/*
 * Lays out the cards for the hotkeys and the lock and shows the model's state in them. Clicks do
 * not change the rows directly: they call a page action or store a flag in the model. The way back
 * is the model's geaendert signal, which leads to zeige(), and that refreshes all four rows and
 * the lock choice together.
 */
#include "Vokami/Einstellungsfenster/TastenSeite.h"

#include "Plattform/Anzeigesitzung.h"
#include "Vokami/Einstellungsfenster/Bausteine.h"
#include "Vokami/Einstellungsfenster/Karte.h"
#include "Vokami/Einstellungsfenster/SeitenKontext.h"
#include "Vokami/Einstellungsfenster/SeitenText.h"
#include "Vokami/Einstellungsfenster/SettingsModel.h"
#include "Vokami/Einstellungsfenster/Stil.h"
#include "Vokami/Einstellungsfenster/TastenZeile.h"
#include "Vokami/Malen/Aufklapper.h"
#include "Vokami/Malen/Schrift.h"
#include "VokamiCore/Texte/Texte.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

using Feld = SettingsModel::Feld;
using Art = SeitenAktionen::Hotkeyart;

namespace {

using SeitenText::t;

} // namespace

TastenSeite::TastenSeite(SeitenKontext& kontext, QWidget* parent)
    : QWidget(parent)
    , kontext_(kontext) {
    SettingsModel& model = kontext.model();
    // The row callbacks keep this plain pointer and zeige() uses the context by reference, so the
    // context must still exist whenever a button is clicked or the model reports a change.
    SeitenAktionen* aktionen = &kontext.aktionen();
    auto* spalte = new QVBoxLayout(this);
    spalte->setContentsMargins(0, 0, 0, 0);
    spalte->setSpacing(16);

    if (Anzeigesitzung::istWayland()) {
        auto* hinweis = new QLabel(Texte::text(QStringLiteral("tasten.wayland")), this);
        hinweis->setTextFormat(Qt::PlainText);
        hinweis->setWordWrap(true);
        hinweis->setFont(Schrift::system(12));
        hinweis->setStyleSheet(QStringLiteral("color: rgb(255,190,90);"));
        spalte->addWidget(hinweis);
    }

    auto* haupt = new Karte(std::nullopt, t("tasten.fuss"), this);
    diktat_ =
        new TastenZeile(t("tasten.diktat"), [aktionen] { aktionen->starteAufnahme(Art::diktat); });
    aktion_ =
        new TastenZeile(t("tasten.aktion"), [aktionen] { aktionen->starteAufnahme(Art::aktion); });
    haupt->fuegeHinzu(diktat_);
    haupt->fuegeHinzu(Bausteine::trenner());
    haupt->fuegeHinzu(aktion_);
    spalte->addWidget(haupt);

    auto* roh = new Karte(t("tasten.rohtext"), t("tasten.rohtextFuss"), this);
    // The braces fill TastenZeile::Optionen: the text for a missing key, and the callback whose
    // presence makes the row build its remove button.
    rohtext_ = new TastenZeile(t("tasten.rohtextTaste"),
                               [aktionen] { aktionen->starteAufnahme(Art::rohtext); },
                               {t("tasten.aus"), [aktionen] { aktionen->entferneRohtext(); }});
    roh->fuegeHinzu(rohtext_);
    spalte->addWidget(roh);

    auto* sperre = new Karte(t("lock.titel"), t("lock.fuss"), this);
    auto* wahl = new QHBoxLayout;
    wahl->setSpacing(0);
    doppeltipp_ = new QPushButton(t("lock.doppeltipp"));
    eigeneTaste_ = new QPushButton(t("lock.eigeneTaste"));
    auto* gruppe = new QButtonGroup(this);
    // In an exclusive group a click on the checked button leaves it checked, so the user cannot
    // end up with neither way chosen.
    gruppe->setExclusive(true);
    for (QPushButton* k : {doppeltipp_, eigeneTaste_}) {
        k->setCheckable(true);
        k->setObjectName(QStringLiteral("segment"));
        Aufklapper::markiere(*k);
        gruppe->addButton(k);
        wahl->addWidget(k, 1);
    }
    QPointer<SettingsModel> m(&model);
    // clicked is emitted for clicks but not for setChecked(), so zeige() can set the buttons
    // without writing to the model again.
    connect(doppeltipp_, &QPushButton::clicked, this, [m] {
        if (m) m->setze(Feld::lockPerTaste, false);
    });
    connect(eigeneTaste_, &QPushButton::clicked, this, [m] {
        if (m) m->setze(Feld::lockPerTaste, true);
    });
    sperre->fuegeHinzu(wahl);
    lockTrenner_ = Bausteine::trenner();
    sperre->fuegeHinzu(lockTrenner_);
    lock_ = new TastenZeile(t("lock.taste"), [aktionen] { aktionen->starteAufnahme(Art::lock); });
    sperre->fuegeHinzu(lock_);
    spalte->addWidget(sperre);

    // This list has to name the fields that zeige() reads. A field missing here would stay stale
    // on the page until one of the others changes.
    connect(&model, &SettingsModel::geaendert, this, [this](Feld f) {
        switch (f) {
        case Feld::hotkeyName:
        case Feld::aktionName:
        case Feld::lockName:
        case Feld::rohtextName:
        case Feld::lockPerTaste:
        case Feld::nimmtAuf:
        case Feld::nimmtAktionAuf:
        case Feld::nimmtLockAuf:
        case Feld::nimmtRohtextAuf:
        case Feld::aufnahmeAbgelehnt:
            zeige();
            break;
        default:
            break;
        }
    });
    // The first fill, since the signal reports only later changes. The member pointers have no
    // initial value, so this must come after all rows, the separator and both buttons have been
    // created.
    zeige();
}

// Each row gets its own name and recording flag, but the same irgendeiner and abgelehnt. While the
// action key is recorded, for example, its row asks for a key and the other three keep their names
// with the change button disabled. A row uses abgelehnt only while it records itself, so passing
// it to all four is harmless.
void TastenSeite::zeige() {
    const SettingsModel& m = kontext_.model();
    const bool irgendeiner = m.nimmtIrgendeinenAuf();
    const QString abgelehnt = m.text(Feld::aufnahmeAbgelehnt);
    diktat_->zeige(m.text(Feld::hotkeyName), m.flag(Feld::nimmtAuf), irgendeiner, abgelehnt);
    aktion_->zeige(m.text(Feld::aktionName), m.flag(Feld::nimmtAktionAuf), irgendeiner, abgelehnt);
    rohtext_->zeige(m.text(Feld::rohtextName), m.flag(Feld::nimmtRohtextAuf), irgendeiner,
                    abgelehnt);
    lock_->zeige(m.text(Feld::lockName), m.flag(Feld::nimmtLockAuf), irgendeiner, abgelehnt);
    const bool eigene = m.flag(Feld::lockPerTaste);
    // An exclusive group ignores setChecked(false) on its checked button; the switch happens in
    // the call that passes true, which unchecks the other one. Both calls are needed to cover both
    // directions.
    doppeltipp_->setChecked(!eigene);
    eigeneTaste_->setChecked(eigene);
    lockTrenner_->setVisible(eigene);
    lock_->setVisible(eigene);
}
