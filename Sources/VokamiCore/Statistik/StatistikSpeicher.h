#pragma once

#include "VokamiCore/Statistik/Erfolg.h"
#include "VokamiCore/Statistik/StatistikWerte.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QSet>

#include <functional>
#include <memory>

class Speicher;

// Words, time saved, day streak and results, one settings key per counter, and the
// special achievements reached. Main thread.
//
// Exactly one store records (the one made at start-up). A window that is not handed it
// makes one for drawing with Rolle::anzeige, which never writes.
class StatistikSpeicher : public QObject {
    Q_OBJECT
public:
    enum class Rolle { erfassend, anzeige };

    StatistikSpeicher(std::shared_ptr<Speicher> speicher, Rolle rolle, QObject* parent = nullptr);

    const StatistikWerte& werte() const { return werte_; }
    const QSet<QString>& spezialErreicht() const { return spezialErreicht_; }
    Rolle rolle() const { return rolle_; }
    const std::shared_ptr<Speicher>& speicher() const { return speicher_; }

    // Counts one result; returns the achievements it newly reached: counter ones in
    // catalogue order, then the night owl, then the translator. Empty for a result
    // without words and for a store that only shows.
    QList<Erfolg> erfasse(const QString& text, double sprechSek,
                          const std::optional<QString>& roh = std::nullopt);
    // The special achievement when reached now for the first time.
    std::optional<Erfolg> markiereSpezial(const QString& id);

    static StatistikWerte lade(const Speicher& speicher);

    // Tests set the clock; the default is the system clock.
    void setzeUhr(std::function<QDateTime()> uhr) { uhr_ = std::move(uhr); }

signals:
    void werteGeaendert();
    void spezialErreichtGeaendert();

private:
    std::shared_ptr<Speicher> speicher_;
    Rolle rolle_;
    StatistikWerte werte_;
    QSet<QString> spezialErreicht_;
    std::function<QDateTime()> uhr_;
};
