#include "Vokami/Agent/ServerWerkzeuge.h"

#include "VokamiCore/MCP/MCPRegistratur.h"
#include "VokamiCore/Texte/Texte.h"

#include <QJsonDocument>

namespace {

// The frame keeps its own copy of the call, so the tool may go while the call runs.
QCoro::Task<Werkzeugausgabe> rufeAuf(std::function<QCoro::Task<QString>(QJsonObject)> aufruf,
                                     QJsonObject argumente) {
    const QString text = co_await aufruf(std::move(argumente));
    co_return Werkzeugausgabe::ok(text);
}

} // namespace

namespace ServerWerkzeuge {

Werkzeug alsWerkzeug(MCPWerkzeug werkzeug, Bestaetiger bestaetige) {
    Werkzeug w;
    w.name = werkzeug.name;
    w.schema = werkzeug.schema();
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
                QString::fromUtf8(QJsonDocument(argumente).toJson(QJsonDocument::Indented)));
        },
        std::move(bestaetige));
}

QCoro::Task<QList<Werkzeug>> aus(MCPRegistratur& registratur, QList<MCPServerKonfig> server,
                                 Bestaetiger bestaetige, QSet<QString> belegt) {
    auto liste = registratur.werkzeuge(std::move(server), std::move(belegt));
    const QList<MCPWerkzeug> vomServer = co_await std::move(liste);
    QList<Werkzeug> werkzeuge;
    werkzeuge.reserve(vomServer.size());
    for (const MCPWerkzeug& w : vomServer)
        werkzeuge.append(alsWerkzeug(w, bestaetige));
    co_return werkzeuge;
}

} // namespace ServerWerkzeuge
