#include "VokamiCore/Netz/Lesegrenze.h"

#include <QNetworkReply>
#include <QPointer>

namespace Lesegrenze {

void setze(QNetworkReply* reply, qint64 bytes) {
    reply->setReadBufferSize(bytes);
    // Posted after the start Qt itself posted when the reply was made.
    QMetaObject::invokeMethod(
        reply,
        [r = QPointer(reply), bytes] {
            if (r && !r->isFinished()) r->setReadBufferSize(bytes);
        },
        Qt::QueuedConnection);
}

} // namespace Lesegrenze
