#pragma once

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QString>

#include <functional>
#include <optional>

// The streaming recogniser as the coordinator uses it; one run per recording, the client
// itself may serve many runs. Main thread, except sende(), which the capture thread calls.
class StreamDienst {
public:
    virtual ~StreamDienst() = default;

    using Rueckruf = std::function<void(const QString&)>;
    // The transcript so far after every partial result / when a segment is final.
    // Replaces the callbacks of an earlier run.
    virtual void setzeRueckrufe(Rueckruf delta, Rueckruf segment) = 0;

    virtual bool starte(const QString& vokabular, const QString& sprache, bool schnell) = 0;
    // Opens the connection a run with these settings would use, ahead of any dictation; it
    // starts no run, so the client is free for the first dictation.
    virtual bool vorverbinde(const QString& vokabular, const QString& sprache, bool schnell) = 0;
    virtual void sende(const QByteArray& chunk) = 0;
    virtual void endeSignalisieren() = 0;
    // The run's final transcript, or nothing after at most 6 s.
    virtual QCoro::Task<std::optional<QString>> beende() = 0;
    // Ends the run without waiting; a pending beende() gets nothing.
    virtual void brichAb() = 0;

    virtual QString voll() const = 0;
    virtual bool diktatAktiv() const = 0;
};
