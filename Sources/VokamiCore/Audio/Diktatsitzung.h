#pragma once

#include "VokamiCore/Audio/Aufnahmemodus.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>

class LiveAnzeige;
class EUStreamClient;

// One recording, from the key press to the end of its finalisation. Shared (by
// std::shared_ptr) between the main thread, the capture thread and the finalisation.
// Plain fields are main-thread only; the flags are atomic because the capture thread
// and delayed steps read them; the audio and the stream client sit behind locks.
class Diktatsitzung {
public:
    Diktatsitzung(Aufnahmemodus modus, QObject* besitzer, std::shared_ptr<LiveAnzeige> liveBox);

    Diktatsitzung(const Diktatsitzung&) = delete;
    Diktatsitzung& operator=(const Diktatsitzung&) = delete;

    const Aufnahmemodus modus;
    // The hotkey manager that started the recording, held weakly; only its own stop or
    // lock request counts. Main thread.
    const QPointer<QObject> besitzer;
    const std::shared_ptr<LiveAnzeige> liveBox;

    std::optional<QString> vordergrundBundle;
    std::optional<QByteArray> aktionsScreenshot;
    std::optional<QDateTime> stopZeit;
    std::optional<QString> markiertCache;

    std::atomic<bool> nochAmAufnehmen{true};
    std::atomic<bool> abgebrochen{false};
    // Wakes and aborts whatever the session's steps are waiting on.
    std::stop_source abbruch;

    // True when `anfragender` is the (still living) owner.
    bool gehoertZu(const QObject* anfragender) const;

    // The stream client: set on the main thread, read by the chunk handler.
    std::shared_ptr<EUStreamClient> euStream() const;
    void setzeEuStream(std::shared_ptr<EUStreamClient> client);

    // The recorded audio (16 kHz mono s16le). Each call holds the lock only for the copy
    // or the append itself.
    void haengeAn(QByteArrayView chunk);
    QByteArray kopiePCM() const; // a value copy: later chunks do not change it
    void leerePCM();
    double dauer() const; // seconds

private:
    mutable std::mutex lock_;
    QByteArray pcm_;
    mutable std::mutex streamLock_;
    std::shared_ptr<EUStreamClient> euStream_;
};
