/*
 * Gives the key listener one rule per manager and hands the actions it reports back to those
 * managers. Both directions rely on the position in manager_: rules are sent in that order, and an
 * action's manager number is read as an index into the same list. aktualisiere() sends the full
 * set each time and verteile() runs the actions. The screen-lock watch is wired straight to the
 * listener.
 */
#include "Vokami/Hotkeys/HotkeyTap.h"

#include "Plattform/Bildschirmsperre.h"
#include "Plattform/Tastenlauscher.h"
#include "Vokami/Hotkeys/HotkeyManager.h"
#include "VokamiCore/Einstellungen/Einstellungen.h"

HotkeyTap::HotkeyTap(std::vector<HotkeyManager*> manager, std::unique_ptr<Tastenlauscher> lauscher,
                     std::shared_ptr<Speicher> speicher, std::unique_ptr<Bildschirmsperre> sperre,
                     QObject* parent)
    : QObject(parent)
    , lauscher_(std::move(lauscher))
    , speicher_(std::move(speicher))
    , sperre_(std::move(sperre)) {
    for (auto* m : manager)
        manager_.emplace_back(m);
    connect(lauscher_.get(), &Tastenlauscher::ausgeloest, this, &HotkeyTap::verteile);
    connect(lauscher_.get(), &Tastenlauscher::escapeGedrueckt, this, &HotkeyTap::escapeGedrueckt);
    if (sperre_)
        connect(sperre_.get(), &Bildschirmsperre::geaendert, lauscher_.get(),
                &Tastenlauscher::setzeBildschirmGesperrt);
}

HotkeyTap::~HotkeyTap() = default;

bool HotkeyTap::starte() {
    for (auto& m : manager_)
        if (m) m->ladeKonfig();
    aktualisiere();
    // Connected only after the first loading, so start-up sends the rules once and not per
    // manager. Another call would connect again.
    for (auto& m : manager_)
        if (m) connect(m, &HotkeyManager::konfigGeladen, this, &HotkeyTap::aktualisiere);
    if (sperre_) sperre_->starte();
    return lauscher_->starte();
}

void HotkeyTap::schalteAus() {
    an_ = false;
    lauscher_->setzeAn(false);
}

void HotkeyTap::schalteEin() {
    an_ = true;
    lauscher_->setzeAn(true);
}

void HotkeyTap::setzeGameMode(bool an) {
    gameModeAktiv_ = an;
    lauscher_->setzeGameMode(an);
}

void HotkeyTap::aktualisiere() {
    std::vector<HotkeyRegel> regeln;
    // A destroyed manager still gets an empty rule: if manager 1 is gone, manager 2 keeps index 2
    // and its actions still reach it.
    for (auto& m : manager_)
        regeln.push_back(m ? m->regel() : HotkeyRegel{});
    lauscher_->setzeLockPerTaste(Einstellungen(speicher_).lies(Einst::lockPerTaste));
    lauscher_->setzeRegeln(std::move(regeln));
}

void HotkeyTap::verteile(const QList<HotkeyAktion>& aktionen) {
    for (const auto& a : aktionen)
        if (a.manager >= 0 && std::size_t(a.manager) < manager_.size() && manager_[a.manager])
            manager_[a.manager]->fuehreAus(a.art);
}
