#include "Vokami/Agent/ServerWerkzeuge.h"

#include "Vokami/Agent/DateiServer.h"
#include "Vokami/Agent/Dateipfade.h"
#include "Vokami/Agent/Pfadtor.h"
#include "VokamiCore/MCP/MCPRegistratur.h"
#include "VokamiCore/Texte/Texte.h"

#include <QCoro/QCoroFuture>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QtConcurrent/QtConcurrent>

namespace {

using Aufruf = std::function<QCoro::Task<QString>(QJsonObject)>;

// The arguments the file server takes as paths.
QStringList pfadArgumente(const QJsonObject& argumente) {
    QStringList pfade;
    for (const char* schluessel : {"path", "paths", "source", "destination"}) {
        const QJsonValue wert = argumente.value(QLatin1String(schluessel));
        if (wert.isString()) pfade << wert.toString();
        for (const QJsonValue& w : wert.toArray())
            if (w.isString()) pfade << w.toString();
    }
    return pfade;
}

// As written: the path lies in a hidden entry directly in home (for places the lookup
// does not reach, such as a folder that is still to be made).
bool versteckteSchreibweise(const QString& roh) {
    QString pfad = Dateipfade::expandiere(roh.trimmed());
    if (QDir::isRelativePath(pfad)) pfad = QDir::current().absoluteFilePath(pfad);
    pfad = QDir::cleanPath(pfad);
    for (const QString& heim : {Dateipfade::heim(), Dateipfade::kanonisch(Dateipfade::heim())}) {
        if (heim == QLatin1String("/") || !pfad.startsWith(heim + u'/')) continue;
        if (pfad.mid(heim.size() + 1).startsWith(u'.')) return true;
    }
    return false;
}

// Whether the built-in file tools would ask before touching the path: a hidden place in
// home (by what the lookup reaches, with and without a last link followed), or a place
// the gate refuses outright. Only for asking: what the server may reach its sandbox decides.
bool fragtNach(const QString& roh) {
    const Pfadtor tor;
    for (const bool folgen : {true, false}) {
        const Pfadtor::Bescheid b = tor.pruefe(roh, Pfadtor::Zugriff::lesen, folgen);
        if (std::holds_alternative<Werkzeugausgabe>(b)) return true;
        if (std::holds_alternative<Pfadtor::Fehlgang>(b)) return versteckteSchreibweise(roh);
        if (std::get<GepruefterOrt>(b).fragen()) return true;
    }
    return false;
}

// The paths among the arguments that need the user's yes, as the question shows them.
QStringList versteckteOrte(const QStringList& pfade) {
    QStringList orte;
    for (const QString& p : pfade)
        if (fragtNach(p)) orte << Dateipfade::kurz(Dateipfade::expandiere(p.trimmed()));
    return orte;
}

QString argumentText(const QJsonObject& argumente) {
    return QString::fromUtf8(QJsonDocument(argumente).toJson(QJsonDocument::Indented));
}

// A file server's tool: an explicit path to a hidden place gets its question, also with
// confirmations off; otherwise as any server tool.
QCoro::Task<Werkzeugausgabe> rufeDateiServer(Aufruf aufruf, Bestaetiger bestaetige, QString name,
                                             QString beschreibung, bool nurLesend,
                                             QJsonObject argumente) {
    QFuture<QStringList> suche =
        QtConcurrent::run([pfade = pfadArgumente(argumente)] { return versteckteOrte(pfade); });
    const QStringList versteckt = co_await suche;
    if (!versteckt.isEmpty() || !nurLesend) {
        Bestaetigungsfrage f =
            versteckt.isEmpty()
                ? Bestaetigungsfrage(Texte::text(QStringLiteral("bestaetigung.frage.server"))
                                         .arg(name, beschreibung),
                                     argumentText(argumente))
                : Bestaetigungsfrage(
                      Texte::text(QStringLiteral("bestaetigung.frage.serverVersteckt"))
                          .arg(name, versteckt.join(QStringLiteral(", "))),
                      argumentText(argumente));
        f.immer = !versteckt.isEmpty();
        auto frage = bestaetige(std::move(f));
        const bool ja = co_await std::move(frage);
        if (!ja) co_return Werkzeugausgabe::ok(abgelehntText);
    }
    auto lauf = aufruf(std::move(argumente));
    const QString text = co_await std::move(lauf);
    co_return Werkzeugausgabe::ok(text);
}

// The frame keeps its own copy of the call, so the tool may go while the call runs.
QCoro::Task<Werkzeugausgabe> rufeAuf(std::function<QCoro::Task<QString>(QJsonObject)> aufruf,
                                     QJsonObject argumente) {
    const QString text = co_await aufruf(std::move(argumente));
    co_return Werkzeugausgabe::ok(text);
}

} // namespace

namespace ServerWerkzeuge {

Werkzeug alsWerkzeug(MCPWerkzeug werkzeug, Bestaetiger bestaetige, bool dateiServer) {
    Werkzeug w;
    w.name = werkzeug.name;
    w.schema = werkzeug.schema();
    if (dateiServer) {
        w.ausfuehren = [aufruf = werkzeug.ausfuehren, bestaetige = std::move(bestaetige),
                        name = werkzeug.name, beschreibung = werkzeug.beschreibung,
                        nurLesend = werkzeug.nurLesend](QJsonObject argumente) {
            return rufeDateiServer(aufruf, bestaetige, name, beschreibung, nurLesend,
                                   std::move(argumente));
        };
        return w;
    }
    w.ausfuehren = [aufruf = werkzeug.ausfuehren](QJsonObject argumente) {
        return rufeAuf(aufruf, std::move(argumente));
    };
    if (werkzeug.nurLesend) return w;
    // The arguments are the only account of what the call will do: show them verbatim.
    const QString name = werkzeug.name;
    const QString beschreibung = werkzeug.beschreibung;
    return mitBestaetigung(
        std::move(w),
        [name, beschreibung](const QJsonObject& argumente) {
            return Bestaetigungsfrage(
                Texte::text(QStringLiteral("bestaetigung.frage.server")).arg(name, beschreibung),
                argumentText(argumente));
        },
        std::move(bestaetige));
}

QCoro::Task<QList<Werkzeug>> aus(MCPRegistratur& registratur, QList<MCPServerKonfig> server,
                                 Bestaetiger bestaetige, QSet<QString> belegt) {
    QSet<QUuid> dateiServer;
    for (const MCPServerKonfig& s : std::as_const(server))
        if (DateiServer::ist(s.befehl)) dateiServer.insert(s.id);
    auto liste = registratur.werkzeuge(std::move(server), std::move(belegt));
    const QList<MCPWerkzeug> vomServer = co_await std::move(liste);
    QList<Werkzeug> werkzeuge;
    werkzeuge.reserve(vomServer.size());
    for (const MCPWerkzeug& w : vomServer)
        werkzeuge.append(alsWerkzeug(w, bestaetige, dateiServer.contains(w.server)));
    co_return werkzeuge;
}

} // namespace ServerWerkzeuge
