/*
 * Puts a conversation and its tool specifications into one chat-completions request and returns
 * the assistant's message as a JSON object. Whether beiDelta_ is set decides the path: without it
 * the answer is read whole and goes through nachrichtAusAntwort, with it sendeGestreamt rebuilds
 * the message from its deltas and hands out text on the way. On both paths reasoning is removed
 * from a text content before the message is returned. The filter, the table of tool calls and the
 * text-field reader live inside one streamed request, so no text carries over to the next.
 */
#include "VokamiCore/Dienste/GroqChatSender.h"

#include "VokamiCore/Dienste/DenkFilter.h"
#include "VokamiCore/Dienste/GroqChat.h"
#include "VokamiCore/Netz/DienstFehler.h"
#include "VokamiCore/Netz/SSEStrom.h"
#include "VokamiCore/Werkzeuge/TextFeldStrom.h"

#include <QJsonDocument>
#include <QSet>

#include <map>

namespace {

// One tool call as its fragments arrive.
struct WerkzeugAufruf {
    // Replaced by each later non-empty id, whereas name and argumente grow by appending.
    QString id;
    QString name;
    QString argumente;
};

// The tools whose argument is itself text for the user; sendeGestreamt shows it while it arrives.
bool istAntwortWerkzeug(const QString& name) {
    return name == QLatin1String("antworte") || name == QLatin1String("ersetze_auswahl");
}

// A missing key, null or a value of another type all read as empty, so a delta with "content":
// null adds nothing.
QString nichtLeererText(const QJsonObject& o, const QString& schluessel) {
    const QJsonValue w = o.value(schluessel);
    return w.isString() ? w.toString() : QString();
}

// An integer index as sent; anything else counts as 0.
qint64 ganzzahl(const QJsonValue& wert) {
    // toInteger alone would do for whole numbers; the comparison also sends 1.5 or the string "2"
    // to 0.
    const qint64 ganz = wert.toInteger();
    return wert.isDouble() && static_cast<double>(ganz) == wert.toDouble() ? ganz : 0;
}

// Calls that came without an id get "call_<index>"; ids stay unique, so the agent can
// answer two calls of one tool separately.
QJsonArray werkzeugAufrufe(const std::map<qint64, WerkzeugAufruf>& tabelle) {
    // The ids that were sent are collected first, so that an invented one cannot take the id of a
    // call further down the table.
    QSet<QString> vergeben;
    for (const auto& [index, aufruf] : tabelle)
        if (!aufruf.id.isEmpty()) vergeben.insert(aufruf.id);
    QJsonArray liste;
    // The map is ordered by index, so the list follows the indices and not the order of arrival.
    for (const auto& [index, aufruf] : tabelle) {
        QString id = aufruf.id;
        if (id.isEmpty()) {
            id = QStringLiteral("call_%1").arg(index);
            // If index 0 has no id and another call was sent as "call_0", the loop starts at n = 2
            // and yields "call_0_2".
            for (int n = 2; vergeben.contains(id); ++n)
                id = QStringLiteral("call_%1_%2").arg(index).arg(n);
            vergeben.insert(id);
        }
        liste.append(QJsonObject{{QStringLiteral("id"), id},
                                 {QStringLiteral("type"), QStringLiteral("function")},
                                 {QStringLiteral("function"),
                                  QJsonObject{{QStringLiteral("name"), aufruf.name},
                                              {QStringLiteral("arguments"), aufruf.argumente}}}});
    }
    return liste;
}

} // namespace

GroqChatSender::GroqChatSender(GroqVerbindung verbindung, QString modell, double temperatur,
                               std::function<void()> beiNeueNachricht,
                               std::function<void(const QString&)> beiDelta, std::stop_token stop)
    : verbindung_(std::move(verbindung))
    , modell_(std::move(modell))
    , temperatur_(temperatur)
    , beiNeueNachricht_(std::move(beiNeueNachricht))
    , beiDelta_(std::move(beiDelta))
    , stop_(std::move(stop)) {}

QJsonObject GroqChatSender::nachrichtAusAntwort(const QByteArray& antwort) {
    const QJsonDocument doc = QJsonDocument::fromJson(antwort);
    const QJsonArray choices = doc.object().value(QStringLiteral("choices")).toArray();
    const QJsonValue nachricht = choices.isEmpty()
                                     ? QJsonValue()
                                     : choices.first().toObject().value(QStringLiteral("message"));
    // Without a message object the result still has a "content", so the caller gets the same
    // shape.
    if (!nachricht.isObject())
        return QJsonObject{{QStringLiteral("content"), GroqChat::inhalt(antwort)}};
    QJsonObject ergebnis = nachricht.toObject();
    const QJsonValue inhalt = ergebnis.value(QStringLiteral("content"));
    // A content that is not a string, such as null beside tool calls, stays as sent, and so do all
    // other fields of the message.
    if (inhalt.isString())
        ergebnis.insert(QStringLiteral("content"), GroqChat::ohneDenken(inhalt.toString()));
    return ergebnis;
}

QCoro::Task<QJsonObject> GroqChatSender::sende(QJsonArray nachrichten, QJsonArray werkzeuge) {
    const GroqVerbindung& v = verbindung_;
    // An empty optional tells baueNutzlast that this connection wants no temperature.
    const std::optional<double> temperatur =
        v.temperaturWeglassen() ? std::nullopt : std::optional<double>(temperatur_);
    QJsonObject koerper =
        GroqChat::baueNutzlast(modell_, nachrichten, temperatur, v.thinkingParams());
    if (!werkzeuge.isEmpty()) koerper.insert(QStringLiteral("tools"), werkzeuge);
    // The same condition chooses the reading path below; the two must agree, since a streamed
    // reply is no single JSON document.
    if (beiDelta_) koerper.insert(QStringLiteral("stream"), true);

    HttpAnfrage a = v.request(QStringLiteral("chat/completions"), "POST");
    a.setzeHeader("Content-Type", "application/json");
    a.koerper = QJsonDocument(koerper).toJson(QJsonDocument::Compact);

    if (beiDelta_) co_return co_await sendeGestreamt(std::move(a));
    const QByteArray antwort = co_await v.sende(std::move(a), stop_);
    // A body that broke off is no answer of the model, not an empty one.
    if (!QJsonDocument::fromJson(antwort).isObject()) throw DienstFehler::ungueltigeAntwort();
    co_return nachrichtAusAntwort(antwort);
}

QCoro::Task<QJsonObject> GroqChatSender::sendeGestreamt(HttpAnfrage anfrage) {
    // Runs before the connection is opened, so it also fires for a request that then fails.
    if (beiNeueNachricht_) beiNeueNachricht_();
    const auto strom = co_await verbindung_.sendeZeilen(std::move(anfrage), stop_);

    DenkFilter sichtbar;
    std::map<qint64, WerkzeugAufruf> tabelle;
    TextFeldStrom textFeld;
    auto liefere = [this](const QString& inkrement) {
        if (!inkrement.isEmpty()) beiDelta_(inkrement);
    };
    while (const auto nutzlast = co_await strom->naechste()) {
        const QJsonDocument doc = QJsonDocument::fromJson(nutzlast->toUtf8());
        const QJsonArray choices = doc.object().value(QStringLiteral("choices")).toArray();
        // Events that are not JSON or carry no choice are skipped and do not end the stream.
        if (choices.isEmpty() || !choices.first().isObject()) continue;
        const QJsonValue deltaWert = choices.first().toObject().value(QStringLiteral("delta"));
        if (!deltaWert.isObject()) continue;
        const QJsonObject delta = deltaWert.toObject();

        // The filter may return less than it was fed, even nothing; liefere drops empty
        // increments.
        if (const QString inhalt = nichtLeererText(delta, QStringLiteral("content"));
            !inhalt.isEmpty())
            liefere(sichtbar.fuettere(inhalt));
        for (const QJsonValue& element : delta.value(QStringLiteral("tool_calls")).toArray()) {
            if (!element.isObject()) continue;
            const QJsonObject aufruf = element.toObject();
            const qint64 index = ganzzahl(aufruf.value(QStringLiteral("index")));
            // Fragments of one call share an index; the first creates the entry, and a missing
            // index counts as 0.
            WerkzeugAufruf& eintrag = tabelle[index];
            const QString id = nichtLeererText(aufruf, QStringLiteral("id"));
            if (!id.isEmpty()) eintrag.id = id;
            const QJsonObject funktion = aufruf.value(QStringLiteral("function")).toObject();
            // Appended before the check below, so a fragment that brings the name together with
            // the first arguments is already recognised.
            eintrag.name += nichtLeererText(funktion, QStringLiteral("name"));
            const QString argumente = nichtLeererText(funktion, QStringLiteral("arguments"));
            eintrag.argumente += argumente;
            // Limited to index 0, so the texts of several answer calls cannot mix in the one text
            // field.
            if (!argumente.isEmpty() && index == 0 && istAntwortWerkzeug(eintrag.name)) {
                liefere(textFeld.fuettere(argumente));
            }
        }
    }

    // The end of the stream settles what the filter still held back.
    liefere(sichtbar.beende());

    // Cleaned afresh from the received text and trimmed, so it can differ from the joined
    // increments in its outer white space.
    QJsonObject ergebnis{{QStringLiteral("role"), QStringLiteral("assistant")},
                         {QStringLiteral("content"), GroqChat::ohneDenken(sichtbar.empfangen())}};
    if (!tabelle.empty()) ergebnis.insert(QStringLiteral("tool_calls"), werkzeugAufrufe(tabelle));
    co_return ergebnis;
}
