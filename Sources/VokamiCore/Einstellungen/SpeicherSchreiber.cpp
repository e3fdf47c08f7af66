#include "VokamiCore/Einstellungen/SpeicherSchreiber.h"

#include "VokamiCore/Grundlagen/DateiLog.h"
#include "VokamiCore/Grundlagen/Pfade.h"
#include "VokamiCore/Grundlagen/SichereDatei.h"

#include <QFileInfo>

#include <chrono>

SpeicherSchreiber::SpeicherSchreiber()
    : faden_([this] { laufe(); }) {}

SpeicherSchreiber::~SpeicherSchreiber() {
    {
        std::lock_guard lock(sperre_);
        ende_ = true;
    }
    arbeit_.notify_all();
    faden_.join();
}

SpeicherSchreiber& SpeicherSchreiber::instanz() {
    // The log is made first so that it outlives the writer's last lines at exit.
    log();
    static SpeicherSchreiber schreiber;
    return schreiber;
}

void SpeicherSchreiber::reiche(const QString& pfad, Inhalt inhalt) {
    {
        std::lock_guard lock(sperre_);
        auto [eintrag, neu] = wartend_.insert_or_assign(pfad, std::move(inhalt));
        if (neu) reihe_.push_back(pfad);
    }
    arbeit_.notify_one();
}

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

void SpeicherSchreiber::laufe() {
    std::unique_lock lock(sperre_);
    for (;;) {
        arbeit_.wait(lock, [this] { return ende_ || !reihe_.empty(); });
        if (reihe_.empty()) return; // ending, and everything is written
        const QString pfad = reihe_.front();
        reihe_.pop_front();
        Inhalt inhalt = std::move(wartend_.at(pfad));
        wartend_.erase(pfad);
        schreibt_ = pfad;
        lock.unlock();

        QString grund;
        try {
            Pfade::erzeugePrivatenOrdner(QFileInfo(pfad).absolutePath());
            grund = SichereDatei::ersetze(pfad, inhalt());
        } catch (const std::exception& e) {
            grund = QString::fromLocal8Bit(e.what());
        } catch (...) {
            grund = QStringLiteral("unbekannter Fehler");
        }
        inhalt = nullptr; // the snapshot goes as soon as it is on disk

        lock.lock();
        const auto alt = fehler_.find(pfad);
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
            ++fehlversuche_[pfad];
        }
        if (melden) {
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
                                              "bleiben im Speicher und werden mit dem nächsten "
                                              "Schreiben nachgeholt"));
            emit fehlerGeaendert(pfad);
            lock.lock();
        }
        // Only now: a waiter that reads the log or the failure finds this write's.
        schreibt_.clear();
        leer_.notify_all();
    }
}
