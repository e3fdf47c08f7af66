#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

// One event of the user's calendars.
struct Termin {
    QDateTime start;
    QString titel; // may be empty
};

// The user's calendars and task lists (on Linux: Evolution Data Server, the store GNOME's
// calendar, Evolution and their online accounts share). Every call blocks until the store
// answers: call it off the main thread. One object may be used from one thread at a time.
class Kalender {
public:
    enum class Ergebnis { ok, keinZugang, fehlgeschlagen };

    virtual ~Kalender() = default;
    // The events of every calendar starting in [von, bis), recurring ones expanded,
    // sorted by start; nullopt when the store cannot be reached.
    virtual std::optional<QList<Termin>> termine(const QDateTime& von, const QDateTime& bis) = 0;
    // A new event in the default calendar.
    virtual Ergebnis legeTerminAn(const QString& titel, const QDateTime& start,
                                  const QDateTime& ende) = 0;
    // A new task in the default task list, due at that local time when given.
    virtual Ergebnis legeAufgabeAn(const QString& titel,
                                   const std::optional<QDateTime>& faellig) = 0;
};

// Linux: EdsKalender (libecal).
std::unique_ptr<Kalender> erzeugeKalender();
