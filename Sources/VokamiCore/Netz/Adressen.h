#pragma once

#include <QString>
#include <QUrl>

#include <optional>

// Small rules about service addresses shared by the connection, the stream and the warmer.
namespace Adressen {
// The text parsed as it stands; nullopt when it is not a URL.
std::optional<QUrl> parse(const QString& text);
// base with pfad appended as path components ("/openai/v1" + "chat/completions").
QUrl angehaengt(const QUrl& basis, const QString& pfad);
// localhost, 127.0.0.0/8 or ::1.
bool istLoopback(const QUrl& url);
// Plain http or ws to anything but loopback: credentials would travel in clear.
bool istKlartextNachAussen(const QUrl& url);
} // namespace Adressen
