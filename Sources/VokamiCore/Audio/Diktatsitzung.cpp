#include "VokamiCore/Audio/Diktatsitzung.h"

#include <algorithm>

Diktatsitzung::Diktatsitzung(Aufnahmemodus modus, QObject* besitzer,
                             std::shared_ptr<LiveAnzeige> liveBox)
    : modus(modus)
    , besitzer(besitzer)
    , liveBox(std::move(liveBox)) {}

bool Diktatsitzung::gehoertZu(const QObject* anfragender) const {
    return anfragender != nullptr && besitzer.data() == anfragender;
}

std::shared_ptr<EUStreamClient> Diktatsitzung::euStream() const {
    std::lock_guard g(streamLock_);
    return euStream_;
}

void Diktatsitzung::setzeEuStream(std::shared_ptr<EUStreamClient> client) {
    std::shared_ptr<EUStreamClient> alt;
    {
        std::lock_guard g(streamLock_);
        alt = std::exchange(euStream_, std::move(client));
    }
    // The old client may be released here, outside the lock.
}

void Diktatsitzung::haengeAn(QByteArrayView chunk) {
    std::lock_guard g(lock_);
    // QByteArray grows in small steps here; doubling keeps a long recording's appends
    // from copying the whole buffer again and again while the lock is held.
    const qsizetype noetig = pcm_.size() + chunk.size();
    if (pcm_.capacity() < noetig) pcm_.reserve(std::max<qsizetype>(2 * noetig, 64 * 1024));
    pcm_.append(chunk.data(), chunk.size());
}

QByteArray Diktatsitzung::kopiePCM() const {
    std::lock_guard g(lock_);
    // A deep copy: the buffer's storage is never shared between threads, so the capture
    // thread's appends never have to detach it and no reader sees it change.
    return QByteArray(pcm_.constData(), pcm_.size());
}

void Diktatsitzung::leerePCM() {
    QByteArray alt;
    {
        std::lock_guard g(lock_);
        alt.swap(pcm_);
    }
}

double Diktatsitzung::dauer() const {
    std::lock_guard g(lock_);
    return static_cast<double>(pcm_.size()) / 32000.0;
}
