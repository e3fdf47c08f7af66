/*
 * Parses and extends service addresses and tells which would carry data unencrypted to another
 * host, judging by the URL's text alone.
 */
#include "VokamiCore/Netz/Adressen.h"

#include <QHostAddress>

namespace Adressen {

std::optional<QUrl> parse(const QString& text) {
    QUrl url(text, QUrl::StrictMode);
    if (text.isEmpty() || !url.isValid()) return std::nullopt;
    return url;
}

QUrl angehaengt(const QUrl& basis, const QString& pfad) {
    QUrl url = basis;
    QString p = url.path();
    // "/v1" and "/v1/" both lead to "/v1/models"; an empty path gains its leading slash here.
    if (!p.endsWith(QLatin1Char('/'))) p += QLatin1Char('/');
    url.setPath(p + pfad);
    return url;
}

bool istLoopback(const QUrl& url) {
    const QString host = url.host();
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0) return true;
    // Only address literals parse; another host name gives a null address and counts as not
    // loopback.
    const QHostAddress adresse(host);
    return !adresse.isNull() && adresse.isLoopback();
}

bool istKlartextNachAussen(const QUrl& url) {
    const QString schema = url.scheme().toLower();
    const bool klartext = schema == QLatin1String("http") || schema == QLatin1String("ws");
    return klartext && !istLoopback(url);
}

} // namespace Adressen
