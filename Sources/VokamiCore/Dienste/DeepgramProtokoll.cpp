/*
 * Builds the address for a direct connection to Deepgram, reads the language back out of one, and
 * supplies the two control frames. The recognition settings sit in the query, so two addresses are
 * equal only when those settings are too.
 */
#include "VokamiCore/Dienste/DeepgramProtokoll.h"

#include "VokamiCore/Netz/Adressen.h"

#include <QRegularExpression>
#include <QUrlQuery>

namespace DeepgramProtokoll {

QUrl standardBasis() {
    return QUrl(QStringLiteral("wss://api.eu.deepgram.com"));
}

QStringList keyterms(const QString& vokabular) {
    static const QRegularExpression trenner(QStringLiteral("[,; \n]"));
    // Spaces split as well, so "Groq, New York" gives three terms; the empty piece between comma
    // and space is dropped.
    QStringList begriffe = vokabular.split(trenner, Qt::SkipEmptyParts);
    if (begriffe.size() > 100) begriffe.resize(100);
    return begriffe;
}

std::optional<QUrl> adresse(const QUrl& basis, const QString& vokabular, const QString& sprache) {
    if (!basis.isValid() || basis.host().isEmpty() || Adressen::istKlartextNachAussen(basis))
        return std::nullopt;
    // Encodes everything but letters, digits and "-._~", so a term cannot start a query item of
    // its own: "C++" goes out as "C%2B%2B".
    const auto kodiert = [](const QString& wert) {
        return QString::fromLatin1(QUrl::toPercentEncoding(wert));
    };
    QString query = QStringLiteral("model=nova-3&language=") +
                    kodiert(sprache.isEmpty() ? QStringLiteral("de") : sprache) +
                    QStringLiteral("&encoding=linear16&sample_rate=16000&interim_results=true"
                                   "&punctuate=true&smart_format=true&endpointing=false");
    for (const QString& begriff : keyterms(vokabular))
        query += QStringLiteral("&keyterm=") + kodiert(begriff);
    QUrl url = basis;
    url.setPath(QStringLiteral("/v1/listen"));
    // The values are already encoded; strict mode takes them as they are instead of repairing
    // them.
    url.setQuery(query, QUrl::StrictMode);
    if (!url.isValid()) return std::nullopt;
    return url;
}

QString sprache(const QUrl& adresse) {
    return QUrlQuery(adresse).queryItemValue(QStringLiteral("language"), QUrl::FullyDecoded);
}

QByteArray keepAliveRahmen() {
    return QByteArrayLiteral("{\"type\":\"KeepAlive\"}");
}
QByteArray finalizeRahmen() {
    return QByteArrayLiteral("{\"type\":\"Finalize\"}");
}

} // namespace DeepgramProtokoll
