/*
 * Runs the JSON-RPC conversation with one tool server process. starte() launches it, performs the
 * handshake and fetches the tool list; rufeWerkzeug() sends a call and turns the answer into text.
 * Both go through frage(), which files a promise under a new id in wartende_, writes the request
 * and waits. Output comes back through empfange(), which cuts it into lines, and
 * verarbeiteZeile(), which fulfils the promise with the matching id. Once beendet_ is set, input
 * is dropped, new requests are refused and the open ones are failed by scheitereAlle().
 */
#include "VokamiCore/MCP/MCPVerbindung.h"

#include "VokamiCore/Grundlagen/DateiLog.h"
#include "VokamiCore/Grundlagen/JsonFelder.h"
#include "VokamiCore/MCP/MCPStartFehler.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QPointer>
#include <QStringList>

namespace {

const QString zeitUeberschrittenText = QStringLiteral("Timeout — Server antwortet nicht");
const QString serverBeendet = QStringLiteral("MCP-Server beendet");
const QString serverLaeuftNicht = QStringLiteral("MCP-Server läuft nicht");
const QString zeileZuLang = QStringLiteral("Antwort des MCP-Servers zu lang");

// What a request resolves with when no answer of the server does.
QJsonObject fehlerObjekt(const QString& meldung) {
    // Shaped like a JSON-RPC error answer, so ergebnisText() handles local failures and the
    // server's own errors on the same path.
    return QJsonObject{
        {QStringLiteral("error"), QJsonObject{{QStringLiteral("message"), meldung}}}};
}

// The text cut at the limit on a character boundary, with a note for the model.
QString gekuerzt(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    if (utf8.size() <= MCPVerbindung::ergebnisGrenze) return text;
    // utf8[schnitt] is the first byte dropped. While it is a continuation byte (10xxxxxx) the cut
    // would split a character, so it moves back: a three-byte character starting at 65535 has a
    // continuation byte at 65536, the cut goes to 65535 and the character is left out whole.
    qsizetype schnitt = MCPVerbindung::ergebnisGrenze;
    while (schnitt > 0 && (static_cast<unsigned char>(utf8[schnitt]) & 0xC0) == 0x80)
        --schnitt;
    // Rounded up, so a result of 65537 bytes is reported as 65 KiB and not as the 64 that are
    // shown.
    const qsizetype kib = (utf8.size() + 1023) / 1024;
    return QString::fromUtf8(utf8.left(schnitt)) +
           QStringLiteral("\n\n[Ergebnis gekürzt: Der Server lieferte %1 KiB, hier stehen nur "
                          "die ersten 64 KiB.]")
               .arg(kib);
}

QString ergebnisText(const QJsonObject& antwort) {
    const QJsonValue ergebnis = antwort.value(QStringLiteral("result"));
    if (ergebnis.isObject()) {
        const QJsonObject r = ergebnis.toObject();
        QStringList texte;
        // Parts without a string "text", images for example, are skipped; the texts "a" and "b"
        // become two lines.
        for (const QJsonValue& teil : r.value(QStringLiteral("content")).toArray()) {
            const QJsonValue text = teil.toObject().value(QStringLiteral("text"));
            if (text.isString()) texte.append(text.toString());
        }
        const QString verbunden = texte.join(u'\n');
        // A tool that failed still answers with a "result"; isError is what tells it from a
        // success.
        if (r.value(QStringLiteral("isError")) == QJsonValue(true))
            return QStringLiteral("Fehler: ") + verbunden;
        // An empty success gets a placeholder, so the model does not read silence as a missing
        // answer.
        return verbunden.isEmpty() ? QStringLiteral("(ok, keine Ausgabe)") : verbunden;
    }
    // Reached for an error answer, and also for one whose "result" is missing or not an object;
    // without a message text the fixed wording stands in.
    const QJsonValue meldung =
        antwort.value(QStringLiteral("error")).toObject().value(QStringLiteral("message"));
    return QStringLiteral("Fehler: ") + (meldung.isString()
                                             ? meldung.toString()
                                             : QStringLiteral("MCP-Server hat nicht geantwortet"));
}

QString methodeInitialisieren() {
    return QStringLiteral("initialize");
}
QString methodeListe() {
    return QStringLiteral("tools/list");
}
QString methodeAufruf() {
    return QStringLiteral("tools/call");
}

QJsonObject initialisierung() {
    return QJsonObject{
        {QStringLiteral("protocolVersion"), QStringLiteral("2025-06-18")},
        {QStringLiteral("capabilities"), QJsonObject{}},
        {QStringLiteral("clientInfo"),
         QJsonObject{{QStringLiteral("name"), QStringLiteral("vokami")},
                     {QStringLiteral("version"), QStringLiteral("1.0")}}},
    };
}

QJsonObject initialisiertMeldung() {
    // Has no id, which makes it a notification: no answer follows and nothing is filed in
    // wartende_.
    return QJsonObject{{QStringLiteral("jsonrpc"), QStringLiteral("2.0")},
                       {QStringLiteral("method"), QStringLiteral("notifications/initialized")}};
}

QJsonObject anfrage(qint64 id, const QString& methode, const QJsonObject& parameter) {
    return QJsonObject{{QStringLiteral("jsonrpc"), QStringLiteral("2.0")},
                       {QStringLiteral("id"), id},
                       {QStringLiteral("method"), methode},
                       {QStringLiteral("params"), parameter}};
}

QJsonObject aufrufParameter(const QString& name, const QJsonObject& argumente) {
    return QJsonObject{{QStringLiteral("name"), name}, {QStringLiteral("arguments"), argumente}};
}

// The "tools" array of a "tools/list" answer when it holds only objects, else nothing.
QList<QJsonObject> werkzeugListe(const QJsonObject& antwort) {
    const QJsonValue werkzeuge =
        antwort.value(QStringLiteral("result")).toObject().value(QStringLiteral("tools"));
    QList<QJsonObject> liste;
    for (const QJsonValue& w : werkzeuge.toArray()) {
        // One entry that is not an object discards the whole list, not just itself.
        if (!w.isObject()) return {};
        liste.append(w.toObject());
    }
    return liste;
}

} // namespace

MCPVerbindung::MCPVerbindung(MCPServerKonfig konfig, std::unique_ptr<MCPProzess> prozess,
                             Fristen fristen, QObject* parent)
    : QObject(parent)
    , konfig_(std::move(konfig))
    , prozess_(std::move(prozess))
    , fristen_(fristen) {}

MCPVerbindung::~MCPVerbindung() {
    // Both callbacks hold a raw this. They are cleared before the process is destroyed, so nothing
    // it reports on the way out reaches a half-destroyed object.
    prozess_->beiDaten = nullptr;
    prozess_->beiEnde = nullptr;
    scheitereAlle(serverBeendet);
}

bool MCPVerbindung::laeuft() const {
    return gestartet_ && !beendet_;
}

bool MCPVerbindung::prozessLebt() const {
    // Differs from laeuft() during shutdown: beende() makes laeuft() false at once, while this
    // stays true until prozessEndet().
    return gestartet_ && !prozessWeg_;
}

bool MCPVerbindung::veraltet() const {
    return prozess_ && prozess_->veraltet();
}

QCoro::Task<QList<QJsonObject>> MCPVerbindung::starte() {
    QPointer self(this);
    if (!gestartet_) {
        if (beendet_) co_return {};
        // Set before the launch, so early output or an immediate exit is not missed.
        prozess_->beiDaten = [this](const QByteArray& daten) { empfange(daten); };
        prozess_->beiEnde = [this] { prozessEndet(); };
        if (!prozess_->starte(konfig_.befehl)) throw MCPStartFehler(prozess_->fehlerText());
        // Must be set before the handshake, because frage() refuses requests while it is false. A
        // failed launch throws above and leaves it false.
        gestartet_ = true;
        // The answer is not examined: the tool list is asked for either way.
        co_await rufe(methodeInitialisieren(), initialisierung(), fristen_.handshake);
        if (!self) co_return {};
        // The protocol wants this after the "initialize" answer and before normal requests. It is
        // skipped when the server ended during the handshake.
        if (!beendet_) sende(initialisiertMeldung());
    }
    // Uses frage() rather than rufe(), which would turn a passed deadline into an error object and
    // hide the difference stumm_ depends on.
    auto liste = frage(methodeListe(), QJsonObject{}, fristen_.handshake);
    const std::optional<QJsonObject> antwort = co_await std::move(liste);
    if (!self) co_return {};
    // An error answer or an ended server still counts as answered; just the deadline makes the
    // server silent.
    stumm_ = !antwort.has_value();
    co_return antwort ? werkzeugListe(*antwort) : QList<QJsonObject>{};
}

QCoro::Task<QString> MCPVerbindung::rufeWerkzeug(QString name, QJsonObject argumente) {
    auto aufruf = rufe(methodeAufruf(), aufrufParameter(name, argumente), fristen_.aufruf);
    // Nothing of this object is used after the wait, so the connection may be deleted meanwhile.
    const QJsonObject antwort = co_await std::move(aufruf);
    co_return gekuerzt(ergebnisText(antwort));
}

void MCPVerbindung::beende() {
    if (!beendet_) {
        // Set before the waiting requests are failed, so a caller that asks again on waking is
        // refused. It also keeps prozessEndet() from logging this exit as unexpected.
        beendet_ = true;
        scheitereAlle(serverBeendet);
    }
    // Outside the block above, so a repeated call still reaches a process that has not exited.
    if (gestartet_ && !prozessWeg_) prozess_->beende();
}

QCoro::Task<QJsonObject> MCPVerbindung::rufe(QString methode, QJsonObject parameter,
                                             std::chrono::milliseconds frist) {
    auto anfrage = frage(std::move(methode), std::move(parameter), frist);
    const std::optional<QJsonObject> antwort = co_await std::move(anfrage);
    // An empty optional means the deadline passed; other failures already arrive as error objects.
    co_return antwort.value_or(fehlerObjekt(zeitUeberschrittenText));
}

QCoro::Task<std::optional<QJsonObject>> MCPVerbindung::frage(QString methode, QJsonObject parameter,
                                                             std::chrono::milliseconds frist) {
    if (beendet_) co_return fehlerObjekt(serverBeendet);
    if (!gestartet_) co_return fehlerObjekt(serverLaeuftNicht);
    const qint64 id = ++naechsteID_;
    Zusage<QJsonObject> zusage;
    // Filed before sending, so an answer finds its entry however soon it comes. A failed write is
    // just logged by sende(); the request then waits for its deadline or the end of the server.
    wartende_.emplace(id, zusage);
    sende(anfrage(id, methode, parameter));
    QPointer self(this);
    auto warten = zusage.warte(frist);
    const std::optional<QJsonObject> antwort = co_await std::move(warten);
    if (antwort) co_return *antwort;
    // Removes the abandoned entry, so a late answer meets an unknown id and is dropped. In the
    // answered case the entry was taken out before the promise was fulfilled.
    if (self) self->wartende_.erase(id);
    co_return std::nullopt;
}

void MCPVerbindung::sende(const QJsonObject& objekt) {
    // Compact JSON escapes line feeds inside strings, so the one appended here is the only one and
    // marks the end of the message.
    QByteArray zeile = QJsonDocument(objekt).toJson(QJsonDocument::Compact);
    zeile.append('\n');
    if (!prozess_->schreibe(zeile))
        log().schreibe(QStringLiteral("FEHLER: MCP ") + konfig_.name +
                       QStringLiteral(": Schreiben fehlgeschlagen (Server tot?)"));
}

void MCPVerbindung::empfange(const QByteArray& daten) {
    if (beendet_) return;
    puffer_.append(daten);
    qsizetype anfang = 0;
    for (;;) {
        // Bytes searched earlier are not searched again. With 10 bytes buffered and no line feed,
        // geprueft_ is 10; if 5 more arrive with the line feed at index 11, the search starts at
        // 10, the line is bytes 0 to 10, and the 3 bytes after it stay for next time.
        const qsizetype ende = puffer_.indexOf('\n', std::max(anfang, geprueft_));
        if (ende < 0) break;
        if (ende - anfang > zeilenGrenze) {
            zeileUeberGrenze();
            return;
        }
        verarbeiteZeile(QByteArrayView(puffer_).sliced(anfang, ende - anfang));
        anfang = ende + 1;
    }
    puffer_.remove(0, anfang);
    geprueft_ = puffer_.size();
    // The unfinished rest is limited too, or a server that sends no line feed could fill memory.
    // Exactly 4 MiB is still accepted.
    if (puffer_.size() > zeilenGrenze) zeileUeberGrenze();
}

void MCPVerbindung::verarbeiteZeile(QByteArrayView zeile) {
    QJsonParseError fehler{};
    const QJsonDocument dokument = QJsonDocument::fromJson(zeile.toByteArray(), &fehler);
    // Lines that are not a JSON object, such as stray log output, are ignored without ending the
    // server.
    if (fehler.error != QJsonParseError::NoError || !dokument.isObject()) return;
    const QJsonObject objekt = dokument.object();
    // A request or notification of the server never answers one of ours, whatever its id.
    if (objekt.contains(QStringLiteral("method"))) {
        if (objekt.contains(QStringLiteral("id"))) beantworteAnfrage(objekt);
        return;
    }
    const auto id = JsonFelder::ganzzahl(objekt, QStringLiteral("id"));
    if (!id) return;
    const auto eintrag = wartende_.find(*id);
    // Unknown ids belong to requests that timed out or were already answered.
    if (eintrag == wartende_.end()) return;
    // Taken out before it is fulfilled, so a second answer with the same id finds nothing and the
    // map is settled when the caller wakes.
    const Zusage<QJsonObject> zusage = eintrag->second;
    wartende_.erase(eintrag);
    zusage.erfuelle(objekt);
}

void MCPVerbindung::beantworteAnfrage(const QJsonObject& anfrage) {
    // The id goes back exactly as received, since a server may use strings as well as numbers.
    QJsonObject antwort{{QStringLiteral("jsonrpc"), QStringLiteral("2.0")},
                        {QStringLiteral("id"), anfrage.value(QStringLiteral("id"))}};
    // Anything but "ping" is declined with JSON-RPC's code for an unknown method, so the server is
    // not left waiting for a reply.
    if (anfrage.value(QStringLiteral("method")) == QJsonValue(QStringLiteral("ping")))
        antwort.insert(QStringLiteral("result"), QJsonObject{});
    else
        antwort.insert(QStringLiteral("error"), QJsonObject{{QStringLiteral("code"), -32601},
                                                            {QStringLiteral("message"),
                                                             QStringLiteral("Method not found")}});
    sende(antwort);
}

void MCPVerbindung::zeileUeberGrenze() {
    log().schreibe(QStringLiteral("FEHLER: MCP ") + konfig_.name +
                   QStringLiteral(": Zeile länger als 4 MiB, Server wird beendet"));
    puffer_.clear();
    geprueft_ = 0;
    // Further output is dropped from here on, and the waiting requests fail with their own reason
    // instead of the general one. The process still counts as alive until its exit is reported.
    beendet_ = true;
    scheitereAlle(zeileZuLang);
    if (!prozessWeg_) prozess_->beende();
}

void MCPVerbindung::prozessEndet() {
    prozessWeg_ = true;
    // Skipped after beende() or an overlong line: those exits were asked for and their requests
    // have already failed.
    if (!beendet_) {
        const QString grund = prozess_->fehlerText();
        log().schreibe(QStringLiteral("FEHLER: MCP ") + konfig_.name +
                       QStringLiteral(": Server hat sich beendet") +
                       (grund.isEmpty() ? QString() : QStringLiteral(" — ") + grund));
        beendet_ = true;
        scheitereAlle(serverBeendet);
    }
    // Sent for expected exits too, as the registry waits for it to release the connection. It
    // comes last, when all state is final.
    emit beendet();
}

void MCPVerbindung::scheitereAlle(const QString& meldung) {
    // The map is emptied before anyone is woken, so callers that react by using this connection do
    // not change the container being walked.
    auto offen = std::exchange(wartende_, {});
    for (const auto& [id, zusage] : offen)
        zusage.erfuelle(fehlerObjekt(meldung));
}
