#include "VokamiCore/Netz/AnfrageKoerper.h"

#include <cstring>

AnfrageKoerper::AnfrageKoerper(QByteArray daten, QObject* parent)
    : QIODevice(parent)
    , daten_(std::move(daten)) {
    open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

bool AnfrageKoerper::reset() {
    // None of a non-empty body handed out: the peer cannot have the request yet. An empty
    // body gives no such sign, and Qt rewinds one only to send its request again.
    const bool nochNichtGesendet = ausgegeben_ == 0 && !daten_.isEmpty();
    if (!nochNichtGesendet && !(darfErneutSenden && darfErneutSenden())) return false;
    ausgegeben_ = 0;
    return QIODevice::reset();
}

bool AnfrageKoerper::seek(qint64 position) {
    // Forward only: going back would send bytes a second time.
    if (position < ausgegeben_) return false;
    return QIODevice::seek(position);
}

qint64 AnfrageKoerper::readData(char* ziel, qint64 hoechstens) {
    const qint64 ab = pos();
    const qint64 n = std::min(hoechstens, qint64(daten_.size()) - ab);
    if (n <= 0) return 0;
    std::memcpy(ziel, daten_.constData() + ab, size_t(n));
    ausgegeben_ = std::max(ausgegeben_, ab + n);
    return n;
}
