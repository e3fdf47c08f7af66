#pragma once

#include "Plattform/Kalender.h"

// The calendars and task lists of Evolution Data Server through libecal, on the session
// bus: events from every enabled calendar (recurring ones expanded), new events in the
// default calendar, new tasks in the default task list. Times go in as UTC instants.
// Every call opens what it needs and lets go of it again; nothing is kept between calls.
class EdsKalender final : public Kalender {
public:
    std::optional<QList<Termin>> termine(const QDateTime& von, const QDateTime& bis) override;
    Ergebnis legeTerminAn(const QString& titel, const QDateTime& start,
                          const QDateTime& ende) override;
    Ergebnis legeAufgabeAn(const QString& titel, const std::optional<QDateTime>& faellig) override;

    // The tasks of the default task list (title; due time in `start`, invalid without).
    std::optional<QList<Termin>> aufgaben();
};
