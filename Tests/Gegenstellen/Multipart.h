#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// A plain multipart/form-data reader for the peers (tests check bodies with an independent
// parser as well).
struct MultipartTeil {
    QString name;
    QString dateiname;
    QByteArray typ;
    QByteArray daten;
};

namespace Multipart {
// The boundary of a Content-Type header value; empty when there is none.
QByteArray grenze(const QByteArray& contentType);
QList<MultipartTeil> zerlege(const QByteArray& koerper, const QByteArray& grenze);
} // namespace Multipart
