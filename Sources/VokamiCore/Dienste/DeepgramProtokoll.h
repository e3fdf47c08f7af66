#pragma once

#include <QByteArray>
#include <QStringList>
#include <QUrl>

#include <optional>

// The wire details of streaming straight to Deepgram with the user's own key.
namespace DeepgramProtokoll {
// The secure EU-region endpoint.
QUrl standardBasis();
// "<basis>/v1/listen" with the fixed query items, the language ("de" when empty) and up
// to 100 key terms, percent-encoded so that "C++" or "&" survive. Nothing for a base that
// would carry the key in clear to another machine.
std::optional<QUrl> adresse(const QUrl& basis, const QString& vokabular, const QString& sprache);
// The language an address made by adresse() carries.
QString sprache(const QUrl& adresse);
// The vocabulary split at commas, semicolons, line feeds and spaces; at most 100.
QStringList keyterms(const QString& vokabular);
QByteArray keepAliveRahmen(); // {"type":"KeepAlive"}
QByteArray finalizeRahmen();  // {"type":"Finalize"}
} // namespace DeepgramProtokoll
