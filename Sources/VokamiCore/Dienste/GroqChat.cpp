/*
 * Sends chat requests to a language model and returns the answer's text without reasoning blocks.
 * Each call builds a JSON body, wraps it in a POST request, sends it over a copy of the connection
 * and reads the first answer. Two formats exist, the OpenAI-style "chat/completions" and
 * Anthropic's "messages"; only the call with separate system and user texts chooses between them.
 * The streamed call passes each increment through a filter for live display, then computes its
 * result afresh from everything received.
 */
#include "VokamiCore/Dienste/GroqChat.h"

#include "VokamiCore/Dienste/DenkBloecke.h"
#include "VokamiCore/Dienste/DenkFilter.h"
#include "VokamiCore/Netz/DienstFehler.h"
#include "VokamiCore/Netz/SSEStrom.h"

#include <QJsonDocument>

#include <utility>

namespace {

QByteArray kompaktesJson(const QJsonObject& koerper) {
    return QJsonDocument(koerper).toJson(QJsonDocument::Compact);
}

// A whole answer is one JSON object. Anything else broke off on its way (Qt takes a chunked
// body cut by a closed connection for a whole one) or is no answer at all: never an empty
// clean-up.
const QByteArray& ganz(const QByteArray& antwort) {
    if (!QJsonDocument::fromJson(antwort).isObject()) throw DienstFehler::ungueltigeAntwort();
    return antwort;
}

HttpAnfrage jsonAnfrage(const GroqVerbindung& v, const QString& pfad, const QJsonObject& koerper) {
    HttpAnfrage a = v.request(pfad, "POST");
    a.setzeHeader("Content-Type", "application/json");
    a.koerper = kompaktesJson(koerper);
    return a;
}

// The value at a path of objects and first array elements; undefined when any step fails.
QJsonValue erstesElement(const QJsonValue& wert) {
    // toArray() gives an empty list for a missing key or a value of another type, so those cases
    // end as undefined too.
    const QJsonArray liste = wert.toArray();
    return liste.isEmpty() ? QJsonValue(QJsonValue::Undefined) : liste.first();
}

// Reads liste[0], then objekt, then feld; an empty objekt skips the middle step. That covers
// choices[0].message.content as well as content[0].text. A step that is missing or of the wrong
// type gives an empty string, not an exception, so callers that must tell a broken answer from an
// empty one check it with ganz() first.
QString textAusAntwort(const QByteArray& antwort, const QString& liste, const QString& objekt,
                       const QString& feld) {
    const QJsonDocument doc = QJsonDocument::fromJson(antwort);
    if (!doc.isObject()) return {};
    const QJsonValue erstes = erstesElement(doc.object().value(liste));
    if (!erstes.isObject()) return {};
    QJsonObject ziel = erstes.toObject();
    if (!objekt.isEmpty()) {
        const QJsonValue inneres = ziel.value(objekt);
        if (!inneres.isObject()) return {};
        ziel = inneres.toObject();
    }
    const QJsonValue text = ziel.value(feld);
    return text.isString() ? GroqChat::ohneDenken(text.toString()) : QString();
}

// Nothing means that the body gets no "temperature" key at all, which is different from sending 0.
std::optional<double> temperaturFuer(const GroqVerbindung& v, double temperatur) {
    if (v.temperaturWeglassen()) return std::nullopt;
    return temperatur;
}

} // namespace

QJsonObject GroqChat::baueNutzlast(const QString& modell, const QString& system,
                                   const QString& nutzer, std::optional<double> temperatur,
                                   const std::optional<QJsonObject>& thinking) {
    const QJsonArray nachrichten{QJsonObject{{QStringLiteral("role"), QStringLiteral("system")},
                                             {QStringLiteral("content"), system}},
                                 QJsonObject{{QStringLiteral("role"), QStringLiteral("user")},
                                             {QStringLiteral("content"), nutzer}}};
    return baueNutzlast(modell, nachrichten, temperatur, thinking);
}

QJsonObject GroqChat::baueNutzlast(const QString& modell, const QJsonArray& nachrichten,
                                   std::optional<double> temperatur,
                                   const std::optional<QJsonObject>& thinking) {
    QJsonObject koerper{{QStringLiteral("model"), modell},
                        {QStringLiteral("stream"), false},
                        {QStringLiteral("messages"), nachrichten}};
    if (temperatur) koerper.insert(QStringLiteral("temperature"), *temperatur);
    // Inserted last, so a key that is already in the body is overwritten by the one given here.
    if (thinking)
        for (auto it = thinking->begin(); it != thinking->end(); ++it)
            koerper.insert(it.key(), it.value());
    return koerper;
}

QJsonObject GroqChat::baueAnthropicNutzlast(const QString& modell, const QString& system,
                                            const QString& nutzer, double temperatur) {
    // Anthropic's format wants the system text as a field of its own, not as a message, and
    // requires a limit on the answer's length.
    return QJsonObject{{QStringLiteral("model"), modell},
                       {QStringLiteral("max_tokens"), 4096},
                       {QStringLiteral("system"), system},
                       {QStringLiteral("temperature"), temperatur},
                       {QStringLiteral("messages"),
                        QJsonArray{QJsonObject{{QStringLiteral("role"), QStringLiteral("user")},
                                               {QStringLiteral("content"), nutzer}}}}};
}

QString GroqChat::inhalt(const QByteArray& antwort) {
    return textAusAntwort(antwort, QStringLiteral("choices"), QStringLiteral("message"),
                          QStringLiteral("content"));
}

QString GroqChat::anthropicInhalt(const QByteArray& antwort) {
    return textAusAntwort(antwort, QStringLiteral("content"), QString(), QStringLiteral("text"));
}

// Takes the data of one stream event and returns its text still raw, reasoning tags included,
// because a tag may be spread over several events. Events without text give nothing:
// {"choices":[{"delta":{"role":"assistant"}}]} has a delta but no content.
std::optional<QString> GroqChat::streamInhalt(const QString& nutzlast) {
    const QJsonDocument doc = QJsonDocument::fromJson(nutzlast.toUtf8());
    if (!doc.isObject()) return std::nullopt;
    const QJsonValue erstes = erstesElement(doc.object().value(QStringLiteral("choices")));
    // An undefined first element turns into an empty object here, so an empty "choices" list ends
    // at the check below.
    const QJsonValue delta = erstes.toObject().value(QStringLiteral("delta"));
    if (!delta.isObject()) return std::nullopt;
    const QJsonValue inhalt = delta.toObject().value(QStringLiteral("content"));
    if (!inhalt.isString() || inhalt.toString().isEmpty()) return std::nullopt;
    return inhalt.toString();
}

QString GroqChat::ohneDenken(const QString& text) {
    return DenkBloecke::ohne(text);
}

QString GroqChat::ohneDenkenRohtext(const QString& text) {
    return DenkBloecke::ohneRoh(text);
}

qsizetype GroqChat::offenerTagAnfang(const QString& text) {
    return DenkBloecke::offenerTagAnfang(text);
}

QString GroqChat::aktionsNutzer(const QString& befehl, const QString& kontext) {
    return QStringLiteral("ANWEISUNG: ") + befehl + QStringLiteral("\n\nTEXT:\n") + kontext;
}

QString GroqChat::systemText(const QString& system) const {
    if (!verbindung_.direkt()) return system;
    QString s = system;
    // On a direct connection each U+241E becomes a line feed, so "A␞B" arrives as two lines;
    // otherwise the text goes out unchanged.
    return s.replace(QChar(0x241E), u'\n');
}

QCoro::Task<QString> GroqChat::fuehreAus(QString system, QString nutzer,
                                         std::optional<QString> modell, double temperatur,
                                         std::stop_token stop) const {
    // Copied before the first suspension: the client may be a temporary of the caller.
    const GroqVerbindung v = verbindung_;
    // A model named by the caller takes precedence over the configured one.
    const QString m = modell.value_or(v.konfig().chatModell);
    const QString sys = systemText(system);
    if (v.anthropic()) {
        HttpAnfrage a = jsonAnfrage(v, QStringLiteral("messages"),
                                    baueAnthropicNutzlast(m, sys, nutzer, temperatur));
        const QByteArray antwort = co_await v.sende(std::move(a), stop);
        // ganz() throws on a body that is not a JSON object; anthropicInhalt() alone would turn it
        // into an empty text that looks like a valid result.
        co_return anthropicInhalt(ganz(antwort));
    }
    HttpAnfrage a = jsonAnfrage(
        v, QStringLiteral("chat/completions"),
        baueNutzlast(m, sys, nutzer, temperaturFuer(v, temperatur), v.thinkingParams()));
    const QByteArray antwort = co_await v.sende(std::move(a), stop);
    co_return inhalt(ganz(antwort));
}

QCoro::Task<QString> GroqChat::fuehreAus(QJsonArray nachrichten, QString modell, double temperatur,
                                         std::stop_token stop) const {
    const GroqVerbindung v = verbindung_;
    // The messages go out exactly as given; systemText() is not applied to them.
    HttpAnfrage a = jsonAnfrage(
        v, QStringLiteral("chat/completions"),
        baueNutzlast(modell, nachrichten, temperaturFuer(v, temperatur), v.thinkingParams()));
    const QByteArray antwort = co_await v.sende(std::move(a), stop);
    co_return inhalt(ganz(antwort));
}

QCoro::Task<QString> GroqChat::fuehreAusGestreamt(QString system, QString nutzer,
                                                  DeltaRueckruf onDelta,
                                                  std::stop_token stop) const {
    const GroqVerbindung v = verbindung_;
    QJsonObject koerper = baueNutzlast(v.konfig().chatModell, systemText(system), nutzer,
                                       temperaturFuer(v, 0.2), v.thinkingParams());
    // Replaces the false that baueNutzlast() puts into every body.
    koerper.insert(QStringLiteral("stream"), true);
    HttpAnfrage a = jsonAnfrage(v, QStringLiteral("chat/completions"), koerper);

    DenkFilter filter;
    // Holds a reference to the parameter, which lives in the coroutine's frame and so outlasts
    // each suspension. Empty increments, as when the filter holds text back, never reach the
    // callback.
    auto liefere = [&onDelta](const QString& inkrement) {
        if (!inkrement.isEmpty() && onDelta) onDelta(inkrement);
    };
    const auto strom = co_await v.sendeZeilen(std::move(a), stop);
    // The loop ends when the stream yields no further event. The filter sees the increments in
    // order and decides what may be shown already.
    while (const auto nutzlast = co_await strom->naechste())
        if (const auto teil = streamInhalt(*nutzlast)) liefere(filter.fuettere(*teil));
    // Releases what was held back: an answer ending in "a <" has shown only "a " so far, and the
    // "<" turns out to be plain text.
    liefere(filter.beende());
    if (filter.empfangen().trimmed().isEmpty()) co_return QString();
    // Worked out from the whole received text and trimmed, so it can differ from the joined
    // increments in leading and trailing white space.
    co_return ohneDenken(filter.empfangen());
}
