/*
 * Turns prompts into chat requests and answers into plain text, for two JSON dialects. The
 * fuehreAus tasks build a payload, send it through a copy of the connection and pull the text out
 * of the reply; fuehreAusGestreamt does the same piece by piece and reports each new stretch to a
 * callback. Both ways strip reasoning blocks such as <think>...</think> from what the model wrote.
 * An answer of an unexpected shape gives an empty string, while failures of the connection reach
 * the caller as exceptions.
 */
#include "VokamiCore/Groq/GroqChat.h"

#include "VokamiCore/Groq/SSEStrom.h"

#include <QJsonDocument>
#include <QRegularExpression>

#include <array>
#include <utility>

namespace {

// Shared by denkMuster, which removes whole blocks, and offenerTagAnfang, which holds back
// half-received tags; a name added here reaches both, but the array sizes must grow with it.
const std::array<QLatin1String, 4> denkTags = {QLatin1String("think"), QLatin1String("thinking"),
                                               QLatin1String("reasoning"),
                                               QLatin1String("thought")};

struct DenkMuster {
    QRegularExpression geschlossen;
    QRegularExpression offen;
};

// Compiled on the first call and kept, because the streaming loop runs these patterns again for
// each piece of text.
const std::array<DenkMuster, 4>& denkMuster() {
    static const std::array<DenkMuster, 4> muster = [] {
        const auto optionen = QRegularExpression::CaseInsensitiveOption |
                              QRegularExpression::DotMatchesEverythingOption;
        std::array<DenkMuster, 4> m;
        for (std::size_t i = 0; i < denkTags.size(); ++i) {
            const QString t = denkTags[i];
            // The lazy .*? stops at the first closing tag, so text between two separate blocks
            // survives.
            m[i].geschlossen = QRegularExpression(QStringLiteral("<%1>.*?</%1>").arg(t), optionen);
            m[i].offen = QRegularExpression(QStringLiteral("<%1>.*").arg(t), optionen);
        }
        return m;
    }();
    return muster;
}

QByteArray alsJson(const QJsonObject& koerper) {
    return QJsonDocument(koerper).toJson(QJsonDocument::Compact);
}

HttpAnfrage jsonAnfrage(const GroqVerbindung& v, const QString& pfad, const QJsonObject& koerper) {
    HttpAnfrage a = v.request(pfad, "POST");
    a.setzeHeader("Content-Type", "application/json");
    a.koerper = alsJson(koerper);
    return a;
}

// The value at a path of objects and first array elements; undefined when any step fails.
QJsonValue erstesElement(const QJsonValue& wert) {
    // toArray() gives an empty array for a value of another type, so a missing or wrong field ends
    // up as undefined too.
    const QJsonArray liste = wert.toArray();
    return liste.isEmpty() ? QJsonValue(QJsonValue::Undefined) : liste.first();
}

// Walks liste[0], then objekt, then feld; an empty objekt skips the middle step. With "choices",
// "message" and "content" it reads choices[0].message.content, with "content", "" and "text" it
// reads content[0].text. A caller can't tell a malformed answer from an empty one, as both give an
// empty string.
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

// With nullopt the payload gets no temperature key at all, instead of some default value.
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
    // Inserted last, and insert() replaces an existing key, so an entry here wins over the model,
    // stream, messages or temperature set above.
    if (thinking)
        for (auto it = thinking->begin(); it != thinking->end(); ++it)
            koerper.insert(it.key(), it.value());
    return koerper;
}

// Here the system prompt is a field of its own instead of a first message, and the temperature is
// sent regardless of temperaturWeglassen().
QJsonObject GroqChat::baueAnthropicNutzlast(const QString& modell, const QString& system,
                                            const QString& nutzer, double temperatur) {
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

// Gives nullopt for events that carry no text, such as a delta holding just a role, so the reader
// can skip them. The text is returned raw: a tag may be split over several events, so it can't be
// cleaned here.
std::optional<QString> GroqChat::streamInhalt(const QString& nutzlast) {
    const QJsonDocument doc = QJsonDocument::fromJson(nutzlast.toUtf8());
    if (!doc.isObject()) return std::nullopt;
    const QJsonValue erstes = erstesElement(doc.object().value(QStringLiteral("choices")));
    const QJsonValue delta = erstes.toObject().value(QStringLiteral("delta"));
    if (!delta.isObject()) return std::nullopt;
    const QJsonValue inhalt = delta.toObject().value(QStringLiteral("content"));
    if (!inhalt.isString() || inhalt.toString().isEmpty()) return std::nullopt;
    return inhalt.toString();
}

QString GroqChat::ohneDenken(const QString& text) {
    return ohneDenkenRohtext(text).trimmed();
}

// For each tag name, complete blocks go first and an unclosed one then cuts off the rest:
// "<think>a</think>Hi" becomes "Hi", and "Hi<think>a" becomes "Hi". In the opposite order the open
// pattern would match the complete block as well and swallow the answer behind it. Whitespace is
// left alone, which the streaming code needs to compare prefixes.
QString GroqChat::ohneDenkenRohtext(const QString& text) {
    if (!text.contains(u'<')) return text;
    QString s = text;
    for (const DenkMuster& m : denkMuster()) {
        s.remove(m.geschlossen);
        const auto offen = m.offen.match(s);
        if (offen.hasMatch()) s.truncate(offen.capturedStart());
    }
    return s;
}

// Returns how many characters at the end might be the beginning of a reasoning tag: 4 for "Hallo
// <thi", 1 for a lone "<", 0 for "a < b". A complete tag doesn't count, since ohneDenkenRohtext
// has already removed it from the text passed in.
qsizetype GroqChat::offenerTagAnfang(const QString& text) {
    const qsizetype klammer = text.lastIndexOf(u'<');
    if (klammer < 0) return 0;
    const QStringView rest = QStringView(text).mid(klammer);
    for (const QLatin1String tag : denkTags) {
        const QString oeffnend = u'<' + tag + u'>';
        if (rest.size() < oeffnend.size() && oeffnend.startsWith(rest, Qt::CaseInsensitive))
            return rest.size();
    }
    return 0;
}

QString GroqChat::aktionsNutzer(const QString& befehl, const QString& kontext) {
    return QStringLiteral("ANWEISUNG: ") + befehl + QStringLiteral("\n\nTEXT:\n") + kontext;
}

// On a direct connection each U+241E in the prompt becomes a line break; otherwise the character
// is sent unchanged.
QString GroqChat::systemText(const QString& system) const {
    if (!verbindung_.direkt()) return system;
    QString s = system;
    return s.replace(QChar(0x241E), u'\n');
}

// The parameters are taken by value because a coroutine may outlive the caller's arguments;
// references could dangle after the first co_await.
QCoro::Task<QString> GroqChat::fuehreAus(QString system, QString nutzer,
                                         std::optional<QString> modell, double temperatur,
                                         std::stop_token stop) const {
    // Copied before the first suspension: the client may be a temporary of the caller.
    const GroqVerbindung v = verbindung_;
    // Just an absent model falls back to the configured one; an empty string is used as given.
    const QString m = modell.value_or(v.konfig().chatModell);
    const QString sys = systemText(system);
    if (v.anthropic()) {
        HttpAnfrage a = jsonAnfrage(v, QStringLiteral("messages"),
                                    baueAnthropicNutzlast(m, sys, nutzer, temperatur));
        co_return anthropicInhalt(co_await v.sende(std::move(a), stop));
    }
    HttpAnfrage a = jsonAnfrage(
        v, QStringLiteral("chat/completions"),
        baueNutzlast(m, sys, nutzer, temperaturFuer(v, temperatur), v.thinkingParams()));
    co_return inhalt(co_await v.sende(std::move(a), stop));
}

// Takes a ready message list and sends it as it is: systemText isn't applied, and the request has
// the chat/completions form whatever the connection.
QCoro::Task<QString> GroqChat::fuehreAus(QJsonArray nachrichten, QString modell, double temperatur,
                                         std::stop_token stop) const {
    const GroqVerbindung v = verbindung_;
    HttpAnfrage a = jsonAnfrage(
        v, QStringLiteral("chat/completions"),
        baueNutzlast(modell, nachrichten, temperaturFuer(v, temperatur), v.thinkingParams()));
    co_return inhalt(co_await v.sende(std::move(a), stop));
}

// Delivers text while it arrives and returns the whole at the end. The pieces handed to onDelta
// keep their whitespace, whereas the returned text is trimmed, so joining the pieces may not give
// exactly the result.
QCoro::Task<QString> GroqChat::fuehreAusGestreamt(QString system, QString nutzer,
                                                  DeltaRueckruf onDelta,
                                                  std::stop_token stop) const {
    const GroqVerbindung v = verbindung_;
    QJsonObject koerper = baueNutzlast(v.konfig().chatModell, systemText(system), nutzer,
                                       temperaturFuer(v, 0.2), v.thinkingParams());
    // Replaces the false that baueNutzlast has put in.
    koerper.insert(QStringLiteral("stream"), true);
    HttpAnfrage a = jsonAnfrage(v, QStringLiteral("chat/completions"), koerper);

    QString empfangen;
    QString geliefert;
    // Hands out what the clean text has beyond what was delivered, as long as it still
    // continues the delivered text.
    auto liefere = [&](const QString& sauber) {
        // Delivered text can't be taken back, so a clean text that is no longer or doesn't begin
        // with it is ignored.
        if (sauber.size() <= geliefert.size() || !sauber.startsWith(geliefert)) return;
        const QString inkrement = sauber.mid(geliefert.size());
        geliefert = sauber;
        if (onDelta) onDelta(inkrement);
    };

    const auto strom = co_await v.sendeZeilen(std::move(a), stop);
    while (const auto nutzlast = co_await strom->naechste()) {
        const auto teil = streamInhalt(*nutzlast);
        if (!teil) continue;
        empfangen += *teil;
        // Cleans everything received so far, not just the new piece, because a block can span
        // pieces. For "Hi ", "<thi", "nk>x</think>", "du" the callback gets "Hi " first, nothing
        // for the next two, and then "du".
        const QString sauber = ohneDenkenRohtext(empfangen);
        liefere(sauber.left(sauber.size() - offenerTagAnfang(sauber)));
    }
    // The stream is over: a held-back "<thi" was text after all.
    liefere(ohneDenkenRohtext(empfangen));
    if (empfangen.trimmed().isEmpty()) co_return QString();
    co_return ohneDenken(empfangen);
}
