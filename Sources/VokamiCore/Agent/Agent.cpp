/*
 * Drives a chat model through a bounded tool loop and returns the final text with the channel it
 * came by. Each turn sends the growing message list, reads the calls in the reply, then appends
 * the reply and a result for each id it carries, so the next request shows the model everything so
 * far. The run ends at a terminal tool, at a reply without a usable call, or after the last turn,
 * where a closing request is made if there is still no text. Message list, call counts and last
 * text live in the coroutine frame, not in the agent.
 */
#include "VokamiCore/Agent/Agent.h"

#include "VokamiCore/Dienste/GroqChat.h"
#include "VokamiCore/Grundlagen/Zeichen.h"

#include <QJsonDocument>
#include <QRegularExpression>

#include <map>

namespace {

const QString rolle = QStringLiteral("role");
const QString inhalt = QStringLiteral("content");
const QString aufrufeSchluessel = QStringLiteral("tool_calls");

QString zahl(qsizetype n) {
    return QString::number(n);
}

QJsonObject toolErgebnis(const QString& id, const QString& text) {
    return QJsonObject{
        {rolle, QStringLiteral("tool")}, {QStringLiteral("tool_call_id"), id}, {inhalt, text}};
}

// One entry of "tool_calls": the call when it qualifies, and the id the server knows it
// by (a result is owed for every id, even of an entry that does not qualify).
struct Eintrag {
    std::optional<Toolaufruf> aufruf;
    QString id;
};

// Without a function object or a string name there is no call, but unreadable arguments do not
// disqualify it: parseArgs makes them an empty object. A missing id is replaced by the tool name.
std::optional<Toolaufruf> ausEintrag(const QJsonObject& eintrag) {
    const QJsonValue funktion = eintrag.value(QStringLiteral("function"));
    if (!funktion.isObject()) return std::nullopt;
    const QJsonValue name = funktion.toObject().value(QStringLiteral("name"));
    if (!name.isString()) return std::nullopt;
    const QJsonValue id = eintrag.value(QStringLiteral("id"));
    return Toolaufruf{id.isString() ? id.toString() : name.toString(), name.toString(),
                      Agent::parseArgs(funktion.toObject().value(QStringLiteral("arguments")))};
}

// The non-empty list of objects under "tool_calls", else nothing.
std::optional<QJsonArray> aufrufListe(const QJsonObject& antwort) {
    const QJsonValue wert = antwort.value(aufrufeSchluessel);
    if (!wert.isArray() || wert.toArray().isEmpty()) return std::nullopt;
    // One element that is no object rejects the whole list, and the callers then look for a call
    // in the text instead.
    for (const auto& e : wert.toArray())
        if (!e.isObject()) return std::nullopt;
    return wert.toArray();
}

// The trimmed text as a whole must be one JSON object with a string name; with prose around it, it
// stays plain text. {"name":"rechne","parameters":{"ausdruck":"2+3"}} becomes a call of rechne
// whose id is also rechne, with the inner object as arguments.
std::optional<Toolaufruf> ausText(const QJsonObject& antwort) {
    const QJsonValue c = antwort.value(inhalt);
    if (!c.isString()) return std::nullopt;
    const QString t = c.toString().trimmed();
    if (!t.startsWith(u'{')) return std::nullopt;
    const QJsonDocument doc = QJsonDocument::fromJson(t.toUtf8());
    if (!doc.isObject()) return std::nullopt;
    const QJsonObject o = doc.object();
    if (!o.value(QStringLiteral("name")).isString()) return std::nullopt;
    const QString name = o.value(QStringLiteral("name")).toString();
    QJsonObject args;
    if (o.value(QStringLiteral("arguments")).isObject())
        args = o.value(QStringLiteral("arguments")).toObject();
    else if (o.value(QStringLiteral("parameters")).isObject())
        args = o.value(QStringLiteral("parameters")).toObject();
    return Toolaufruf{name, name, args};
}

// The arguments go in as compact JSON text, the form OpenAI-style servers use and parseArgs reads
// back.
QJsonObject aufrufEintrag(const Toolaufruf& a) {
    return QJsonObject{
        {QStringLiteral("id"), a.id},
        {QStringLiteral("type"), QStringLiteral("function")},
        {QStringLiteral("function"),
         QJsonObject{{QStringLiteral("name"), a.name},
                     {QStringLiteral("arguments"),
                      QString::fromUtf8(QJsonDocument(a.args).toJson(QJsonDocument::Compact))}}}};
}

} // namespace

const QString Agent::schlussAnweisung =
    QStringLiteral("Schluss mit Werkzeugen. Formuliere JETZT die endgültige Antwort aus den "
                   "bereits gesammelten Informationen — nur der Antworttext.");

// Each result of a run is built here, so the paths that end it need not strip the reasoning
// themselves.
Agent::Ergebnis::Ergebnis(const QString& roh, QString k)
    : text(GroqChat::ohneDenken(roh))
    , kanal(std::move(k)) {}

// A negative maxRunden becomes 0. A missing log function is replaced by one that does nothing,
// because calling an empty std::function throws.
Agent::Agent(std::shared_ptr<ChatSender> sender, Werkzeugkasten kasten, int maxRunden,
             int budgetProWerkzeug, Protokoll protokoll)
    : sender_(std::move(sender))
    , kasten_(std::move(kasten))
    , maxRunden_(std::max(0, maxRunden))
    , budget_(budgetProWerkzeug)
    , protokoll_(protokoll ? std::move(protokoll) : [](const QString&) {}) {}

QJsonObject Agent::parseArgs(const QJsonValue& wert) {
    if (wert.isObject()) return wert.toObject();
    if (!wert.isString()) return {};
    const QJsonDocument doc = QJsonDocument::fromJson(wert.toString().toUtf8());
    return doc.isObject() ? doc.object() : QJsonObject();
}

// A valid list settles the matter even when none of its entries qualifies: the text is then not
// searched. fuehreAusMitKanal applies the same order in its own loop, because it also needs the
// ids of unusable entries, so the two must change together.
QList<Toolaufruf> Agent::toolaufrufe(const QJsonObject& antwort) {
    QList<Toolaufruf> liste;
    if (const auto eintraege = aufrufListe(antwort)) {
        for (const auto& e : *eintraege)
            if (auto a = ausEintrag(e.toObject())) liste.append(*a);
        return liste;
    }
    if (auto a = ausText(antwort)) liste.append(*a);
    return liste;
}

// For antworte("Hallo", "fenster") the first 9 characters go, the pattern cuts from the quote
// before the comma, and the edge trim removes the opening quote, leaving Hallo. Case is ignored
// only when matching the prefix. If just quotes, brackets or blanks remain, nothing is returned
// and the run falls back to the full text.
std::optional<QString> Agent::bergeAntworte(const QString& text) {
    const QString t = text.trimmed();
    if (!t.toLower().startsWith(QStringLiteral("antworte("))) return std::nullopt;
    QString rest = t.mid(9);
    static const QRegularExpression zweitesArgument(
        QStringLiteral(R"re(["']?\s*,\s*["']?(auswahl|cursor|fenster)["']?\s*\)?\s*$)re"));
    const auto treffer = zweitesArgument.match(rest);
    if (treffer.hasMatch()) rest = rest.left(treffer.capturedStart());
    static const QString rand = QStringLiteral("\"'() \n\t");
    qsizetype anfang = 0;
    qsizetype ende = rest.size();
    while (anfang < ende && rand.contains(rest[anfang]))
        ++anfang;
    while (ende > anfang && rand.contains(rest[ende - 1]))
        --ende;
    rest = rest.mid(anfang, ende - anfang);
    if (rest.isEmpty()) return std::nullopt;
    return rest;
}

QCoro::Task<QString> Agent::fuehreAus(QJsonArray nachrichten) const {
    const Ergebnis e = co_await fuehreAusMitKanal(std::move(nachrichten));
    co_return e.text;
}

// The messages are taken by value because they grow across suspensions; the agent itself is
// reached through this and must outlive the task.
QCoro::Task<Agent::Ergebnis> Agent::fuehreAusMitKanal(QJsonArray nachrichten) const {
    // Last non-empty text of the run, kept because a later reply may carry calls but no text; a
    // terminal call without text and the end of the run fall back on it.
    QString letzterText;
    std::map<QString, int> zaehler;
    const QJsonArray specs = kasten_.specs();

    for (int runde = 1; runde <= maxRunden_; ++runde) {
        protokoll_(QStringLiteral("Runde ") + zahl(runde) + QStringLiteral(": ") +
                   zahl(nachrichten.size()) + QStringLiteral(" Nachrichten, ") +
                   zahl(kasten_.werkzeuge().size()) + QStringLiteral(" Werkzeuge"));
        QJsonObject antwort = co_await sender_->sende(nachrichten, specs);
        const QJsonValue c = antwort.value(inhalt);
        if (c.isString() && !c.toString().isEmpty()) letzterText = c.toString();

        // Each entry of the reply in order; a call written in the text becomes one entry.
        QList<Eintrag> eintraege;
        if (const auto liste = aufrufListe(antwort)) {
            QJsonArray angehaengt;
            for (const auto& e : *liste) {
                QJsonObject eintrag = e.toObject();
                Eintrag x{ausEintrag(eintrag), QString()};
                // A string id is kept, a usable call without one takes its tool name, and an entry
                // with neither keeps an empty id, for which no result can be sent.
                const QJsonValue id = eintrag.value(QStringLiteral("id"));
                if (id.isString()) {
                    x.id = id.toString();
                } else if (x.aufruf) {
                    // The result names the call by its tool name: the entry must match.
                    eintrag.insert(QStringLiteral("id"), x.aufruf->id);
                    x.id = x.aufruf->id;
                }
                angehaengt.append(eintrag);
                eintraege.append(x);
            }
            // Replaces the list so that the message sent back carries the same ids as the results
            // below.
            antwort.insert(aufrufeSchluessel, angehaengt);
        } else if (auto a = ausText(antwort)) {
            antwort.insert(aufrufeSchluessel, QJsonArray{aufrufEintrag(*a)});
            eintraege.append({a, a->id});
        }

        QStringList namen;
        for (const auto& e : eintraege)
            if (e.aufruf) namen.append(e.aufruf->name);
        // Malformed entries alone also end the run here, before the reply is appended. The text
        // may stem from an earlier turn.
        if (namen.isEmpty()) {
            const QString t = letzterText.trimmed();
            protokoll_(QStringLiteral("→ kein Tool-Call, Klartext-Antwort (") +
                       zahl(Zeichen::anzahl(t)) + QStringLiteral(" Z.)"));
            co_return Ergebnis(bergeAntworte(t).value_or(t), QStringLiteral("text"));
        }
        protokoll_(QStringLiteral("→ Tool-Calls: ") + namen.join(QStringLiteral(", ")));
        if (!antwort.contains(rolle)) antwort.insert(rolle, QStringLiteral("assistant"));
        nachrichten.append(antwort);

        for (const auto& e : eintraege) {
            if (!e.aufruf) {
                if (!e.id.isEmpty())
                    nachrichten.append(
                        toolErgebnis(e.id, QStringLiteral("Ungültiger Werkzeugaufruf.")));
                continue;
            }
            const Toolaufruf& a = *e.aufruf;
            const Werkzeug* w = kasten_.finde(a.name);
            if (!w) {
                protokoll_(QStringLiteral("   ⚠️ unbekanntes Werkzeug: ") + a.name);
                nachrichten.append(toolErgebnis(a.id, QStringLiteral("Unbekanntes Werkzeug.")));
                continue;
            }
            // Checked before the budget, so a terminal call is never counted or refused. It ends
            // the run at once, and later entries of the same reply are not run.
            if (w->istTerminal()) {
                const QJsonValue text = a.args.value(QStringLiteral("text"));
                const QString t = (text.isString() ? text.toString() : letzterText).trimmed();
                protokoll_(QStringLiteral("→ ") + a.name + QStringLiteral(" (") +
                           zahl(Zeichen::anzahl(t)) + QStringLiteral(" Z.)"));
                co_return Ergebnis(t, a.name);
            }
            // Refused calls count too. With a budget of 2, the first two calls run; the third
            // makes n 3 and gets the refusal as its result, so its id is still answered.
            const int n = ++zaehler[a.name];
            if (budget_ >= 1 && n > budget_) {
                protokoll_(QStringLiteral("   ⛔️ ") + a.name +
                           QStringLiteral(" → Budget erschöpft (") + zahl(n) +
                           QStringLiteral(". Aufruf)"));
                nachrichten.append(toolErgebnis(
                    a.id, QStringLiteral("BUDGET ERSCHÖPFT: Du hast ") + a.name +
                              QStringLiteral(" bereits ") + zahl(budget_) +
                              QStringLiteral("x genutzt. Rufe JETZT das Werkzeug antworte mit "
                                             "deiner besten Antwort aus den bereits gesammelten "
                                             "Informationen auf. Keine weiteren Werkzeuge.")));
                continue;
            }
            const Werkzeugausgabe aus = co_await w->ausfuehren(a.args);
            if (aus.art == Werkzeugausgabe::Art::ok) {
                protokoll_(QStringLiteral("   ✓ ") + a.name + QStringLiteral(" → ok (") +
                           zahl(Zeichen::anzahl(aus.text)) + QStringLiteral(" Z.)"));
                nachrichten.append(toolErgebnis(a.id, aus.text));
            } else {
                protokoll_(QStringLiteral("   ✗ ") + a.name + QStringLiteral(" → Fehler: ") +
                           aus.text);
                nachrichten.append(toolErgebnis(
                    a.id, QStringLiteral("FEHLER: ") + aus.text +
                              QStringLiteral(" Erfülle die Aufgabe ohne diese Information, falls "
                                             "möglich. Geht das nicht, sage es dem Nutzer und "
                                             "nenne das fehlende Recht. Erfinde NICHTS.")));
            }
        }
    }

    // Reached when the last turn still called tools, or at once when maxRunden is 0. Only blank
    // text triggers the extra request; it offers no tools, and "tool_calls" in its reply are not
    // looked at. Without string content there, the result is empty.
    QString schluss = letzterText;
    if (letzterText.trimmed().isEmpty()) {
        protokoll_(QStringLiteral("→ maxRunden erschöpft, kein Text → Zwangs-Abschluss"));
        nachrichten.append(
            QJsonObject{{rolle, QStringLiteral("user")}, {inhalt, schlussAnweisung}});
        const QJsonObject antwort = co_await sender_->sende(nachrichten, QJsonArray());
        if (antwort.value(inhalt).isString()) schluss = antwort.value(inhalt).toString();
    }
    const QString t = schluss.trimmed();
    protokoll_(QStringLiteral("→ maxRunden erschöpft → letzter Text (") + zahl(Zeichen::anzahl(t)) +
               QStringLiteral(" Z.)"));
    co_return Ergebnis(bergeAntworte(t).value_or(t), QStringLiteral("text"));
}
