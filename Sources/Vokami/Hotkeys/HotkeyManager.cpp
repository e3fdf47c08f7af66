/*
 * Turns key actions into callbacks for start, stop, lock, trigger and discard. fuehreAus hands
 * each action to its handler, and the handlers share two flags (recording, locked), the ticket of
 * a planned start and the time of the last short tap. A press plans a start, a release before it
 * runs makes it a tap, and a second press soon after starts a locked recording.
 */
#include "Vokami/Hotkeys/HotkeyManager.h"

#include "VokamiCore/Einstellungen/Einstellungen.h"
#include "VokamiCore/Grundlagen/Planer.h"

#include <QElapsedTimer>

#include <algorithm>
#include <limits>

namespace {
qint64 monotonMs() {
    static QElapsedTimer uhr = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return uhr.elapsed();
}
} // namespace

HotkeyManager::HotkeyManager(Konfig konfig, std::shared_ptr<Speicher> speicher, Planer& planer,
                             Uhr uhr, QObject* parent)
    : QObject(parent)
    , konfig_(std::move(konfig))
    , speicher_(std::move(speicher))
    , planer_(planer)
    , uhr_(uhr ? std::move(uhr) : Uhr(monotonMs)) {}

void HotkeyManager::ladeKonfig() {
    hotkey_ = konfig_();
    emit konfigGeladen();
}

HotkeyRegel HotkeyManager::regel() const {
    // nurAusloesen wins when both flags are set.
    const auto art = nurAusloesen ? HotkeyRegel::Art::nurAusloesen
                     : nurToggle  ? HotkeyRegel::Art::nurToggle
                                  : HotkeyRegel::Art::normal;
    return {hotkey_.keyCode, hotkey_.modifiers, hotkey_.istModifierTaste, art, hotkey_.name};
}

void HotkeyManager::fuehreAus(HotkeyAktion::Art aktion) {
    switch (aktion) {
    case HotkeyAktion::Art::tasteRunter:
        tasteRunter();
        break;
    case HotkeyAktion::Art::loslassen:
        loslassen();
        break;
    case HotkeyAktion::Art::toggle:
        toggle();
        break;
    case HotkeyAktion::Art::ausloesen:
        rufe(beiAusloesen);
        break;
    case HotkeyAktion::Art::andereTaste:
        istKombination(false);
        break;
    case HotkeyAktion::Art::fremderHotkey:
        istKombination(true);
        break;
    }
}

void HotkeyManager::istKombination(bool fremd) {
    // Forgotten even with no start pending, so a combination between two presses keeps them from
    // counting as a double tap.
    letzterTap_.reset();
    if (startArbeit_) {
        startArbeit_.reset();
        return;
    }
    // Only a recording still held by its key is discarded; a locked one goes on.
    if (!fremd || !aufnahmeLaeuft_ || gesperrt_) return;
    aufnahmeLaeuft_ = false;
    rufe(beiVerwerfen);
}

void HotkeyManager::tasteRunter() {
    if (aufnahmeLaeuft_) {
        // The release that follows this press finds neither a pending start nor a recording, and
        // does nothing.
        if (gesperrt_) beende();
        return;
    }
    // At most one start is pending; the listener drops key repeats anyway.
    if (startArbeit_) return;

    const Einstellungen einstellungen(speicher_);
    // With a tap released at 1000 ms, a press at 1349 ms locks and one at 1350 ms starts the
    // normal way.
    if (!einstellungen.lies(Einst::lockPerTaste) && letzterTap_ &&
        uhr_() - *letzterTap_ < doppelTippFensterMs) {
        letzterTap_.reset();
        aufnahmeLaeuft_ = true;
        gesperrt_ = true;
        rufe(beiStart);
        rufe(beiLock);
        return;
    }

    const int ms = einstellungen.lies(Einst::startVerzoegerungAktiv)
                       ? int(std::clamp<qint64>(einstellungen.lies(Einst::startVerzoegerungMs), 0,
                                                std::numeric_limits<int>::max()))
                       : 0;
    // If press 1 is withdrawn and press 2 comes before the first item ran, startArbeit_ holds 2;
    // the item with ticket 1 returns and only the second starts a recording.
    const quint64 ticket = ++naechsteArbeit_;
    startArbeit_ = ticket;
    planer_.plane(ms, this, [this, ticket] {
        // A withdrawn start stays planned; it only finds its ticket gone.
        if (startArbeit_ != ticket) return;
        startArbeit_.reset();
        aufnahmeLaeuft_ = true;
        gesperrt_ = false;
        rufe(beiStart);
    });
}

void HotkeyManager::loslassen() {
    if (startArbeit_) {
        startArbeit_.reset();
        // The double tap window runs from the release, not from the press.
        letzterTap_ = uhr_();
        return;
    }
    if (aufnahmeLaeuft_ && !gesperrt_) beende();
}

void HotkeyManager::toggle() {
    if (aufnahmeLaeuft_) {
        beende();
        return;
    }
    aufnahmeLaeuft_ = true;
    gesperrt_ = true;
    rufe(beiStart);
    rufe(beiLock);
}

void HotkeyManager::beende() {
    // Everything is reset before beiStop, so a callback that looks at this object finds it idle.
    startArbeit_.reset();
    letzterTap_.reset();
    aufnahmeLaeuft_ = false;
    gesperrt_ = false;
    rufe(beiStop);
}
