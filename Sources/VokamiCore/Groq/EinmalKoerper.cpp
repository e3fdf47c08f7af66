/*
 * Serves a byte array as a request body and tracks the furthest byte read, so that reset and seek
 * can refuse to return to data already handed out.
 */
#include "VokamiCore/Groq/EinmalKoerper.h"

#include <cstring>

EinmalKoerper::EinmalKoerper(QByteArray daten, QObject* parent)
    : QIODevice(parent)
    , daten_(std::move(daten)) {
    // Unbuffered, so that QIODevice doesn't read ahead and push ausgegeben_ past what the reader
    // took.
    open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

bool EinmalKoerper::reset() {
    return ausgegeben_ == 0 && !gesendet_ && QIODevice::reset();
}

bool EinmalKoerper::seek(qint64 position) {
    // Forward only: going back would send bytes a second time.
    if (position < ausgegeben_) return false;
    return QIODevice::seek(position);
}

qint64 EinmalKoerper::readData(char* ziel, qint64 hoechstens) {
    const qint64 ab = pos();
    const qint64 n = std::min(hoechstens, qint64(daten_.size()) - ab);
    if (n <= 0) return 0;
    std::memcpy(ziel, daten_.constData() + ab, size_t(n));
    ausgegeben_ = std::max(ausgegeben_, ab + n);
    return n;
}
