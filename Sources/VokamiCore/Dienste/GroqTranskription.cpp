/*
 * Turns a recording into a multipart form, posts it through the connection and returns the reply
 * as trimmed text. baueMultipart only assembles bytes; transkribiere adds the matching header,
 * sends and decodes.
 */
#include "VokamiCore/Dienste/GroqTranskription.h"

namespace {
// Each part ends in a line break, so the next boundary starts on its own line.
void feld(QByteArray& koerper, const QByteArray& grenze, const char* name, const QString& wert) {
    koerper += "--" + grenze + "\r\n";
    koerper += QByteArray("Content-Disposition: form-data; name=\"") + name + "\"\r\n\r\n";
    koerper += wert.toUtf8() + "\r\n";
}
} // namespace

QByteArray GroqTranskription::baueMultipart(const QByteArray& wav, const QString& modell,
                                            const QString& sprache, const QString& prompt,
                                            const QByteArray& grenze) {
    QByteArray koerper;
    // Leaves room for the form text around the audio, which avoids growing the large buffer while
    // appending.
    koerper.reserve(wav.size() + 1024);
    feld(koerper, grenze, "model", modell);
    if (!sprache.isEmpty()) feld(koerper, grenze, "language", sprache);
    if (!prompt.isEmpty()) feld(koerper, grenze, "prompt", prompt);
    feld(koerper, grenze, "response_format", QStringLiteral("text"));
    koerper += "--" + grenze + "\r\n";
    koerper += "Content-Disposition: form-data; name=\"file\"; filename=\"audio.wav\"\r\n";
    koerper += "Content-Type: audio/wav\r\n\r\n";
    koerper += wav;
    // The leading line break belongs to the boundary, not to the audio; the trailing "--" closes
    // the form.
    koerper += "\r\n--" + grenze + "--\r\n";
    return koerper;
}

QCoro::Task<QString> GroqTranskription::transkribiere(QByteArray wav, QString sprache,
                                                      QString vokabular,
                                                      std::stop_token stop) const {
    HttpAnfrage a = verbindung_.request(QStringLiteral("audio/transcriptions"), "POST");
    // Must name the same boundary that baueMultipart writes.
    a.setzeHeader("Content-Type", QByteArray("multipart/form-data; boundary=") + grenze);
    a.koerper = baueMultipart(wav, verbindung_.modelle().stt, sprache, vokabular, grenze);
    const QByteArray antwort = co_await verbindung_.sende(std::move(a), stop);
    // Invalid bytes decode to replacement characters, so encoding again gives different bytes.
    const QString text = QString::fromUtf8(antwort);
    // An answer that is not UTF-8 counts as nothing said.
    if (text.toUtf8() != antwort) co_return QString();
    co_return text.trimmed();
}
