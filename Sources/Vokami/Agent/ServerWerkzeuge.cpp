#include "Vokami/Agent/ServerWerkzeuge.h"

#include "Vokami/Agent/DateiServer.h"
#include "Vokami/Agent/Dateipfade.h"
#include "Vokami/Agent/Pfadtor.h"
#include "VokamiCore/MCP/MCPRegistratur.h"
#include "VokamiCore/Texte/Texte.h"

#include <QCoro/QCoroFuture>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QtConcurrent/QtConcurrent>

namespace {

using Aufruf = std::function<QCoro::Task<QString>(QJsonObject)>;

using Zugriff = Pfadtor::Zugriff;

// The arguments the file server takes as paths, with what it does there: a read-only tool
// reads, "source" of a move is taken away from where it is, anything else is changed or
// made.
QList<std::pair<QString, Zugriff>> pfadArgumente(const QJsonObject& argumente, bool nurLesend) {
    QList<std::pair<QString, Zugriff>> pfade;
    for (const char* schluessel : {"path", "paths", "source", "destination"}) {
        const Zugriff zugriff = nurLesend                            ? Zugriff::lesen
                                : qstrcmp(schluessel, "source") == 0 ? Zugriff::entfernen
                                                                     : Zugriff::aendern;
        const QJsonValue wert = argumente.value(QLatin1String(schluessel));
        if (wert.isString()) pfade.append({wert.toString(), zugriff});
        for (const QJsonValue& w : wert.toArray())
            if (w.isString()) pfade.append({w.toString(), zugriff});
    }
    return pfade;
}

// A path as the file server takes it: "~" expanded, made absolute against the working
// folder and "." and ".." removed by name, before any link is followed.
QString wieDerServer(const QString& roh) {
    QString pfad = Dateipfade::expandiere(roh);
    if (QDir::isRelativePath(pfad)) pfad = QDir::currentPath() + u'/' + pfad;
    return QDir::cleanPath(pfad);
}

// Whether a resolved path lies in a hidden entry directly in home (for places that do not
// exist, which the gate cannot mark).
bool verstecktImHeim(const QString& kanonischerPfad) {
    const QString heim = Dateipfade::kanonisch(Dateipfade::heim());
    return heim != QLatin1String("/") && kanonischerPfad.startsWith(heim + QStringLiteral("/."));
}

// The protected place or hook a path that does not exist yet would lie in, by the places as
// named (resolved as far as they exist).
std::optional<QString> ortNachName(const QString& kanonischerPfad) {
    for (const QStringList& orte : {Dateipfade::schutzOrte(), Dateipfade::hakenOrte()})
        for (const QString& o : orte) {
            if (o.endsWith(u'*')) {
                const QString ordner = Dateipfade::kanonisch(QFileInfo(o).path());
                const QString rest = kanonischerPfad.mid(ordner.size() + 1);
                if (kanonischerPfad.startsWith(ordner + u'/') &&
                    rest.section(u'/', 0, 0).startsWith(QFileInfo(o).fileName().chopped(1)))
                    return ordner + u'/' + rest.section(u'/', 0, 0);
                continue;
            }
            const QString ort = Dateipfade::kanonisch(o);
            if (kanonischerPfad == ort || kanonischerPfad.startsWith(ort + u'/')) return ort;
        }
    return std::nullopt;
}

// What the gate says about the file server's path arguments: a refusal, or the places the
// user is asked about first, as the gate resolved them.
struct Urteil {
    std::optional<Werkzeugausgabe> nein;
    QStringList fragen;

    void nimm(const Pfadtor::Bescheid& b) {
        if (const auto* a = std::get_if<Werkzeugausgabe>(&b)) nein = *a;
        if (const auto* o = std::get_if<GepruefterOrt>(&b); o && o->fragen()) frage(o->pfad());
    }
    void frage(const QString& pfad) {
        const QString kurz = Dateipfade::kurz(pfad);
        if (!fragen.contains(kurz)) fragen << kurz;
    }
};

// A path whose folder does not exist yet (a folder made with all above it): the first name
// missing in the nearest folder that exists goes through the gate, the names below it by
// the places as named.
void pruefeFehlendes(const Pfadtor& tor, const QString& pfad, Zugriff zugriff, Urteil& u) {
    for (QString unten = pfad; QFileInfo(unten).path() != unten; unten = QFileInfo(unten).path()) {
        const Pfadtor::Bescheid ordner =
            tor.pruefe(QFileInfo(unten).path(), Zugriff::aendern, true);
        const auto* o = std::get_if<GepruefterOrt>(&ordner);
        if (std::holds_alternative<Pfadtor::Fehlgang>(ordner) || (o && !o->da())) continue;
        u.nimm(ordner);
        if (o) u.nimm(tor.darin(*o, QFileInfo(unten).fileName(), zugriff));
        break;
    }
    if (u.nein) return;
    const QString kanonisch = Dateipfade::kanonisch(pfad);
    if (const std::optional<QString> ort = ortNachName(kanonisch))
        u.nein = Werkzeugausgabe::fehler(
            QStringLiteral("Geschützter Ort „") + Dateipfade::kurz(*ort) +
            QStringLiteral("“ (Schlüssel, Passwörter, Anmelde- und Startdateien oder Vokamis "
                           "eigene Dateien) — wird nicht angelegt."));
    else if (verstecktImHeim(kanonisch))
        u.frage(kanonisch);
}

// The same verdict the built-in file tools get, on what the server will act on: the path
// with every link followed (the server resolves it) and the entry as named.
Urteil beurteile(const QList<std::pair<QString, Zugriff>>& pfade,
                 const std::shared_ptr<Schutzindex>& index) {
    const Pfadtor tor(index);
    Urteil u;
    for (const auto& [roh, zugriff] : pfade) {
        if (auto nein = Pfadtor::steuerzeichen(roh)) return {*nein, {}};
        const QString pfad = wieDerServer(roh);
        for (const bool folgen : {true, false}) {
            const Pfadtor::Bescheid b = tor.pruefe(pfad, zugriff, folgen);
            u.nimm(b);
            if (u.nein) return u;
            const auto* fehlgang = std::get_if<Pfadtor::Fehlgang>(&b);
            if (!fehlgang) continue;
            if (zugriff == Zugriff::lesen) {
                if (verstecktImHeim(fehlgang->pfad)) u.frage(fehlgang->pfad);
                continue;
            }
            pruefeFehlendes(tor, pfad, zugriff, u);
            if (u.nein) return u;
        }
    }
    return u;
}

QCoro::Task<Urteil> beurteileImHintergrund(QList<std::pair<QString, Zugriff>> pfade,
                                           std::shared_ptr<Schutzindex> index) {
    QFuture<Urteil> f = QtConcurrent::run([pfade, index] { return beurteile(pfade, index); });
    co_return co_await f;
}

QString argumentText(const QJsonObject& argumente) {
    return QString::fromUtf8(QJsonDocument(argumente).toJson(QJsonDocument::Indented));
}

// A file server's tool: its path arguments get the built-in file tools' verdict first, a
// refusal without a question; a hidden place in home is asked about, also with
// confirmations off; otherwise as any server tool. The verdict is taken again after the
// yes, since the places may have changed while the question was up.
QCoro::Task<Werkzeugausgabe> rufeDateiServer(Aufruf aufruf, Bestaetiger bestaetige, QString name,
                                             QString beschreibung, bool nurLesend,
                                             QJsonObject argumente,
                                             std::shared_ptr<Schutzindex> index) {
    const auto pfade = pfadArgumente(argumente, nurLesend);
    auto vorher = beurteileImHintergrund(pfade, index);
    const Urteil urteil = co_await std::move(vorher);
    if (urteil.nein) co_return *urteil.nein;
    if (!urteil.fragen.isEmpty() || !nurLesend) {
        Bestaetigungsfrage f =
            urteil.fragen.isEmpty()
                ? Bestaetigungsfrage(Texte::text(QStringLiteral("bestaetigung.frage.server"))
                                         .arg(name, beschreibung),
                                     argumentText(argumente))
                : Bestaetigungsfrage(
                      Texte::text(QStringLiteral("bestaetigung.frage.serverVersteckt"))
                          .arg(name, urteil.fragen.join(QStringLiteral(", "))),
                      argumentText(argumente));
        f.immer = !urteil.fragen.isEmpty();
        auto frage = bestaetige(std::move(f));
        const bool ja = co_await std::move(frage);
        if (!ja) co_return Werkzeugausgabe::ok(abgelehntText);
        auto nachher = beurteileImHintergrund(pfade, index);
        const Urteil jetzt = co_await std::move(nachher);
        if (jetzt.nein) co_return *jetzt.nein;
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

Werkzeug alsWerkzeug(MCPWerkzeug werkzeug, Bestaetiger bestaetige, bool dateiServer,
                     std::shared_ptr<Schutzindex> index) {
    Werkzeug w;
    w.name = werkzeug.name;
    w.schema = werkzeug.schema();
    if (dateiServer) {
        w.ausfuehren = [aufruf = werkzeug.ausfuehren, bestaetige = std::move(bestaetige),
                        name = werkzeug.name, beschreibung = werkzeug.beschreibung,
                        nurLesend = werkzeug.nurLesend,
                        index = std::move(index)](QJsonObject argumente) {
            return rufeDateiServer(aufruf, bestaetige, name, beschreibung, nurLesend,
                                   std::move(argumente), index);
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
                                 Bestaetiger bestaetige, QSet<QString> belegt,
                                 std::shared_ptr<Schutzindex> index) {
    QSet<QUuid> dateiServer;
    for (const MCPServerKonfig& s : std::as_const(server))
        if (DateiServer::ist(s.befehl)) dateiServer.insert(s.id);
    auto liste = registratur.werkzeuge(std::move(server), std::move(belegt));
    const QList<MCPWerkzeug> vomServer = co_await std::move(liste);
    QList<Werkzeug> werkzeuge;
    werkzeuge.reserve(vomServer.size());
    for (const MCPWerkzeug& w : vomServer)
        werkzeuge.append(alsWerkzeug(w, bestaetige, dateiServer.contains(w.server), index));
    co_return werkzeuge;
}

} // namespace ServerWerkzeuge
