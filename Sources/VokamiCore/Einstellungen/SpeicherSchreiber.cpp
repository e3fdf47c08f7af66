/*
 * Writes the newest content of each queued file on one background thread. reiche() puts the
 * content into wartend_ and its path into reihe_; laufe() takes the front path, builds and writes
 * the bytes without the lock, then records the outcome under it. A failed content goes to
 * nachholen_, from where holeNach() queues it again once it is due. arbeit_ wakes the thread,
 * leer_ wakes the waiting callers. After schliesseAb() or the destructor has set its flag,
 * failures are no longer kept for another try.
 */
#include "VokamiCore/Einstellungen/SpeicherSchreiber.h"

#include "VokamiCore/Grundlagen/DateiLog.h"
#include "VokamiCore/Grundlagen/Pfade.h"
#include "VokamiCore/Grundlagen/SichereDatei.h"

#include <QFileInfo>

#include <chrono>

SpeicherSchreiber::SpeicherSchreiber()
    : SpeicherSchreiber(Abstaende{}) {}

// faden_ is declared last in the class, so every member laufe() uses exists before the thread
// starts. Keep it last.
SpeicherSchreiber::SpeicherSchreiber(Abstaende abstaende)
    : abstaende_(abstaende)
    , faden_([this] { laufe(); }) {}

SpeicherSchreiber::~SpeicherSchreiber() {
    {
        // Set under the lock, so the thread cannot check its condition just before the change and
        // then sleep through the notification.
        std::lock_guard lock(sperre_);
        ende_ = true;
    }
    arbeit_.notify_all();
    // Blocks until laufe() has tried everything queued or waiting for another try once more.
    faden_.join();
}

SpeicherSchreiber& SpeicherSchreiber::instanz() {
    // The log is made first so that it outlives the writer's last lines at exit.
    log();
    static SpeicherSchreiber schreiber;
    return schreiber;
}

// A path stands in reihe_ exactly when it has an entry in wartend_. A second content for a queued
// file replaces the first but keeps the file's place in the queue.
void SpeicherSchreiber::reiche(const QString& pfad, Inhalt inhalt) {
    {
        std::lock_guard lock(sperre_);
        auto [eintrag, neu] = wartend_.insert_or_assign(pfad, std::move(inhalt));
        if (neu) reihe_.push_back(pfad);
        nachholen_.erase(pfad); // the newer content holds everything the failed one did
    }
    arbeit_.notify_one();
}

// abschluss_ stays set after the return, so later failures are not retried either. Unlike warte(),
// this also waits for the contents in nachholen_.
bool SpeicherSchreiber::schliesseAb(int ms) {
    using Uhr = std::chrono::steady_clock;
    std::unique_lock lock(sperre_);
    abschluss_ = true;
    arbeit_.notify_one();
    const auto jetzt = Uhr::now();
    const auto ende = ms < 0 ? Uhr::time_point::max() : jetzt + std::chrono::milliseconds(ms);
    const auto grossEnde = jetzt + abstaende_.grossAmEnde;
    for (;;) {
        if (reihe_.empty() && nachholen_.empty() && schreibt_.isEmpty()) return true;
        const auto nun = Uhr::now();
        if (nun >= grossEnde) grossAufgegeben_ = true;
        // A newer content of the file holds everything the huge one in flight did.
        if (schreibtGross_ && (grossAufgegeben_ || wartend_.contains(schreibt_))) abbruch_ = true;
        if (nun >= ende) return false;
        // Once grossEnde has passed it must drop out of the deadline, or each wait would return at
        // once and the loop would spin.
        leer_.wait_until(lock, grossAufgegeben_ ? ende : std::min(ende, grossEnde));
    }
}

// The wait doubles with each failure up to the cap: with the default values 1 s after the first,
// 16 s after the fifth, and 30 s instead of 32 s from the sixth on. The loop ends at the cap, so a
// high count cannot overflow.
std::chrono::milliseconds SpeicherSchreiber::abstand(int fehlversuche) const {
    auto a = abstaende_.erster;
    for (int i = 1; i < fehlversuche && a < abstaende_.hoechster; ++i)
        a *= 2;
    return std::min(a, abstaende_.hoechster);
}

// Contents whose time has come (all of them when quitting) join the queue; a newer content
// of the file, queued meanwhile, has already taken their place.
void SpeicherSchreiber::holeNach(std::chrono::steady_clock::time_point jetzt) {
    for (auto it = nachholen_.begin(); it != nachholen_.end();) {
        if (!abschluss_ && !ende_ && it->second.wann > jetzt) {
            ++it;
            continue;
        }
        // emplace() leaves an existing entry alone, and the path is queued only when it was
        // inserted; otherwise it would stand in reihe_ twice and wartend_.at() would throw the
        // second time.
        if (wartend_.emplace(it->first, std::move(it->second.inhalt)).second)
            reihe_.push_back(it->first);
        it = nachholen_.erase(it);
    }
}

// A failed content waiting in nachholen_ counts as done here, so a disk that keeps failing does
// not block the caller.
bool SpeicherSchreiber::warte(int ms) {
    std::unique_lock lock(sperre_);
    const auto fertig = [this] { return reihe_.empty() && schreibt_.isEmpty(); };
    if (ms < 0) {
        leer_.wait(lock, fertig);
        return true;
    }
    return leer_.wait_for(lock, std::chrono::milliseconds(ms), fertig);
}

bool SpeicherSchreiber::warteAuf(const QString& pfad, int ms) {
    std::unique_lock lock(sperre_);
    // Both checks are needed: laufe() takes the content out of wartend_ before it writes it.
    const auto fertig = [&] { return !wartend_.contains(pfad) && schreibt_ != pfad; };
    if (ms < 0) {
        leer_.wait(lock, fertig);
        return true;
    }
    return leer_.wait_for(lock, std::chrono::milliseconds(ms), fertig);
}

std::optional<QString> SpeicherSchreiber::fehler(const QString& pfad) const {
    std::lock_guard lock(sperre_);
    const auto it = fehler_.find(pfad);
    if (it == fehler_.end()) return std::nullopt;
    return it->second;
}

// Holds sperre_ except while writing, logging and emitting.
void SpeicherSchreiber::laufe() {
    std::unique_lock lock(sperre_);
    const auto bereit = [this] {
        return ende_ || !reihe_.empty() || (abschluss_ && !nachholen_.empty());
    };
    for (;;) {
        if (nachholen_.empty()) {
            arbeit_.wait(lock, bereit);
        } else {
            // Sleeps until the earliest retry is due; new work or quitting ends the sleep sooner.
            auto naechster = std::chrono::steady_clock::time_point::max();
            for (const auto& [p, n] : nachholen_)
                naechster = std::min(naechster, n.wann);
            arbeit_.wait_until(lock, naechster, bereit);
        }
        holeNach(std::chrono::steady_clock::now());
        if (reihe_.empty()) {
            // With ende_ set, holeNach() has just queued every retry, so an empty reihe_ means
            // nothing is left.
            if (ende_) return; // everything is written or given up
            leer_.notify_all();
            continue;
        }
        const QString pfad = reihe_.front();
        reihe_.pop_front();
        Inhalt inhalt = std::move(wartend_.at(pfad));
        wartend_.erase(pfad);
        // Set before the lock is released, so a waiter finds the file either in wartend_ or here,
        // without a gap.
        schreibt_ = pfad;
        lock.unlock();

        QString grund;
        try {
            Pfade::erzeugePrivatenOrdner(QFileInfo(pfad).absolutePath());
            // Runs without the lock, so reiche() stays quick while a large snapshot is turned into
            // bytes. An exception becomes the failure reason instead of ending the process.
            const QByteArray daten = inhalt();
            const bool gross = daten.size() > grossAb;
            if (gross) {
                lock.lock();
                schreibtGross_ = true;
                // The quitting call may have looked before schreibtGross_ was set, so its decision
                // is made again here.
                abbruch_ = grossAufgegeben_ || (abschluss_ && wartend_.contains(pfad));
                lock.unlock();
                leer_.notify_all(); // the end decides whether to wait for it
            }
            grund = SichereDatei::ersetze(pfad, daten, 0600, gross ? &abbruch_ : nullptr);
        } catch (const std::exception& e) {
            grund = QString::fromLocal8Bit(e.what());
        } catch (...) {
            grund = QStringLiteral("unbekannter Fehler");
        }
        if (grund.isEmpty()) inhalt = nullptr; // the snapshot goes as soon as it is on disk

        lock.lock();
        schreibtGross_ = false;
        abbruch_ = false;
        // A huge write given up with no newer content queued goes on below as an ordinary failure.
        if (grund == QLatin1String(SichereDatei::abgebrochen) && wartend_.contains(pfad)) {
            // Overtaken at the end by a newer content, which is written next: nothing lost.
            inhalt = nullptr;
            schreibt_.clear();
            leer_.notify_all();
            continue;
        }
        const auto alt = fehler_.find(pfad);
        // Reports changes only: for the outcomes A, A, B, success, the first, third and fourth are
        // reported.
        const bool melden =
            grund.isEmpty() ? alt != fehler_.end() : alt == fehler_.end() || alt->second != grund;
        int fehlversuche = 0;
        if (grund.isEmpty()) {
            if (alt != fehler_.end()) fehler_.erase(alt);
            if (const auto f = fehlversuche_.find(pfad); f != fehlversuche_.end()) {
                fehlversuche = f->second;
                fehlversuche_.erase(f);
            }
        } else {
            fehler_[pfad] = grund;
            const int n = ++fehlversuche_[pfad];
            // Kept for another try unless a newer content waits already.
            if (!wartend_.contains(pfad) && !abschluss_ && !ende_)
                nachholen_[pfad] = {std::move(inhalt),
                                    std::chrono::steady_clock::now() + abstand(n)};
        }
        // Decided while the lock is still held, since reiche() may queue a newer content during
        // the logging below.
        const bool verloren = !grund.isEmpty() && (abschluss_ || ende_) && !wartend_.contains(pfad);
        inhalt = nullptr;
        if (melden) {
            // A directly connected slot may call fehler() or reiche(), which lock sperre_ and
            // would deadlock. fehler_ is already up to date by then.
            lock.unlock();
            if (grund.isEmpty())
                log().schreibe(QStringLiteral("Einstellungen wieder gespeichert, nach %1 "
                                              "fehlgeschlagenen Schreibversuch(en): ")
                                   .arg(fehlversuche) +
                               pfad);
            else
                log().schreibe(QStringLiteral("FEHLER: Einstellungen nicht gespeichert (") + grund +
                               QStringLiteral("): ") + pfad +
                               QStringLiteral(" — die Datei bleibt, wie sie war; die Änderungen "
                                              "bleiben im Speicher und werden nachgeholt, "
                                              "sobald das Schreiben wieder gelingt"));
            emit fehlerGeaendert(pfad);
            lock.lock();
        }
        if (verloren) {
            lock.unlock();
            log().schreibe(QStringLiteral("FEHLER: Beim Beenden nicht gespeichert (") + grund +
                           QStringLiteral("): ") + pfad +
                           QStringLiteral(" — die Änderungen seit dem letzten erfolgreichen "
                                          "Schreiben gehen verloren"));
            lock.lock();
        }
        // Only now: a waiter that reads the log or the failure finds this write's.
        schreibt_.clear();
        leer_.notify_all();
    }
}
