/*
 * Turns configured server entries into a flat list of tools for an agent run and routes their
 * calls back to the right server. werkzeuge() walks the entries, takes a connection from
 * verbindung(), awaits its tool list and filters it by size, count and a byte budget shared by all
 * servers. The callback in a tool comes back through rufe(), which looks the connection up again
 * by entry id. An ended connection whose process still lives moves from verbindungen_ to
 * ausklingend_ until the exit is reported. Registry and connection may both be gone after a
 * co_await, so the coroutines hold QPointers and check them first.
 */
#include "VokamiCore/MCP/MCPRegistratur.h"

#include "VokamiCore/Grundlagen/DateiLog.h"
#include "VokamiCore/Grundlagen/Leerraum.h"
#include "VokamiCore/MCP/MCPStartFehler.h"
#include "VokamiCore/MCP/MCPWerkzeugName.h"

#include <QJsonDocument>
#include <QPointer>
#include <QThread>

namespace {

// A free coroutine with parameters by value: they live in its own frame, so a running call does
// not depend on the tool, or the lambda in it, that started it.
QCoro::Task<QString> rufeUeber(QPointer<MCPRegistratur> registratur, MCPServerKonfig eintrag,
                               QString name, QJsonObject argumente) {
    if (!registratur) co_return QStringLiteral("Fehler: MCP-Server beendet");
    co_return co_await registratur->rufe(std::move(eintrag), std::move(name), std::move(argumente));
}

QJsonObject leeresSchema() {
    return QJsonObject{{QStringLiteral("type"), QStringLiteral("object")},
                       {QStringLiteral("properties"), QJsonObject{}}};
}

// The agent's view of one listed tool; nothing for a description without a name.
std::optional<MCPWerkzeug> baueWerkzeug(const MCPServerKonfig& eintrag, const QJsonObject& b,
                                        QPointer<MCPRegistratur> registratur,
                                        QSet<QString>& belegt) {
    const QJsonValue name = b.value(QStringLiteral("name"));
    if (!name.isString()) return std::nullopt;
    MCPWerkzeug w;
    w.originalName = name.toString();
    w.server = eintrag.id;
    // Built from the entry's prefix and the server's own name, then made distinct from the names
    // in belegt. The call itself goes out under originalName, the name the server knows.
    w.name = MCPWerkzeugName::eindeutig(MCPWerkzeugName::bilde(eintrag.praefix(), w.originalName),
                                        belegt);
    const QJsonValue beschreibung = b.value(QStringLiteral("description"));
    w.beschreibung = u'[' + eintrag.name + QStringLiteral("] ") +
                     (beschreibung.isString() ? beschreibung.toString() : w.originalName);
    const QJsonValue schema = b.value(QStringLiteral("inputSchema"));
    // A missing or malformed schema becomes an object without properties, so parameter is an
    // object schema in either case.
    w.parameter = schema.isObject() ? schema.toObject() : leeresSchema();
    // Counts as read-only just for a literal true: without annotations, or with the string "true",
    // the comparison fails and the tool is treated as one that may write.
    w.nurLesend =
        b.value(QStringLiteral("annotations")).toObject().value(QStringLiteral("readOnlyHint")) ==
        QJsonValue(true);
    w.ausfuehren = [registratur, eintrag, original = w.originalName](QJsonObject argumente) {
        return rufeUeber(registratur, eintrag, original, std::move(argumente));
    };
    return w;
}

// Why a listed tool is too large to offer, else nothing. Every request of the run carries
// every tool's description and schema: one bloated tool would make each of them huge.
std::optional<QString> zuGross(const QJsonObject& b) {
    // Rounds up, so a size just past a limit does not read as equal to it: 4097 bytes give (4097 +
    // 1023) / 1024 = 5, logged as 5 KiB against 4.
    const auto kib = [](qsizetype n) { return (n + 1023) / 1024; };
    const QJsonValue beschreibung = b.value(QStringLiteral("description"));
    if (beschreibung.isString()) {
        // Measured in UTF-8 bytes, not QString units: an "ä" counts as two.
        const qsizetype n = beschreibung.toString().toUtf8().size();
        if (n > MCPRegistratur::beschreibungGrenze)
            return QStringLiteral("Beschreibung %1 KiB, höchstens %2 KiB")
                .arg(kib(n))
                .arg(MCPRegistratur::beschreibungGrenze / 1024);
    }
    const QJsonValue schema = b.value(QStringLiteral("inputSchema"));
    if (schema.isObject()) {
        const qsizetype n = QJsonDocument(schema.toObject()).toJson(QJsonDocument::Compact).size();
        if (n > MCPRegistratur::schemaGrenze)
            return QStringLiteral("Eingabeschema %1 KiB, höchstens %2 KiB")
                .arg(kib(n))
                .arg(MCPRegistratur::schemaGrenze / 1024);
    }
    return std::nullopt;
}

// The names left out beyond the cap, for the log: cut where the line would grow long.
QString ausgelassenText(const QStringList& namen) {
    constexpr qsizetype hoechstens = 2000;
    QString text;
    qsizetype genannt = 0;
    for (const QString& n : namen) {
        // Stops at the first name that does not fit instead of trying shorter ones, so the names
        // shown are the first ones in the server's order and the rest is a plain count.
        if (text.size() + n.size() > hoechstens) break;
        text += (text.isEmpty() ? QString() : QStringLiteral(", ")) + n;
        ++genannt;
    }
    if (genannt < namen.size())
        text += QStringLiteral(" … und %1 weitere").arg(namen.size() - genannt);
    return text;
}

} // namespace

MCPRegistratur::MCPRegistratur(ProzessFabrik fabrik, MCPVerbindung::Fristen fristen,
                               QObject* parent)
    : QObject(parent)
    , fabrik_(std::move(fabrik))
    , fristen_(fristen) {}

// The connections are deleted by QObject's destructor, after this class's members are gone.
// QPointers to the registry are null by then, which is what a coroutine woken by a dying
// connection tests before touching a member.
MCPRegistratur::~MCPRegistratur() = default;

QCoro::Task<QList<MCPWerkzeug>> MCPRegistratur::werkzeuge(QList<MCPServerKonfig> eintraege,
                                                          QSet<QString> belegt) {
    Q_ASSERT(QThread::currentThread() == thread());
    QPointer self(this);
    QList<MCPWerkzeug> ergebnis;
    qsizetype budget = anfrageBudget; // below zero: spent, nothing more goes out
    // The list is a by-value parameter and lives in the coroutine frame, so the reference eintrag
    // stays valid across the co_await below.
    for (const MCPServerKonfig& eintrag : eintraege) {
        if (!eintrag.aktiv || Leerraum::istBlank(eintrag.befehl)) continue;
        // The mark holds the entry as it stood when the server fell silent. Comparing the whole
        // entry, not just its id, is what gives an edited one a new chance at once.
        if (const auto still = stumm_.constFind(eintrag.id); still != stumm_.constEnd()) {
            if (*still == eintrag) {
                // Skipped without waiting; a restart tries in the background.
                if (!startetImHintergrund(eintrag.id)) starteNeuImHintergrund(eintrag);
                continue;
            }
            stumm_.remove(eintrag.id); // edited: a new server, asked like any other
        }
        QPointer<MCPVerbindung> v = verbindung(eintrag);
        QList<QJsonObject> beschreibungen;
        bool gestartet = true;
        try {
            beschreibungen = co_await v->starte();
        } catch (const MCPStartFehler&) {
            // Just noted here: logging and dropping the connection wait until the registry is
            // known to be still there.
            gestartet = false;
        }
        if (!self) co_return ergebnis;
        if (!gestartet) {
            log().schreibe(QStringLiteral("FEHLER: MCP ") + eintrag.name +
                           QStringLiteral(": Start/Handshake fehlgeschlagen"));
            // Nothing runs: the next run tries again with a fresh connection.
            if (v) vergiss(v);
            continue;
        }
        // Ended while its list was awaited. Such a connection is not stumm(), because its requests
        // resolve with a failure object, which counts as an answer; it must be caught here or it
        // would pass for a server without tools.
        if (!v || !v->laeuft()) continue;
        if (v->stumm()) {
            log().schreibe(QStringLiteral("FEHLER: MCP ") + eintrag.name +
                           QStringLiteral(": Werkzeugliste unbeantwortet — wird übersprungen, "
                                          "bis ein Neustart im Hintergrund antwortet"));
            // Marked before the restart begins: wartePruefung() clears this mark on success, so it
            // has to be in place first.
            stumm_.insert(eintrag.id, eintrag);
            starteNeuImHintergrund(eintrag);
            continue;
        }
        int genommen = 0;
        int ueberBudget = 0;
        QStringList ausgelassen;
        for (const QJsonObject& b : beschreibungen) {
            const QJsonValue name = b.value(QStringLiteral("name"));
            if (!name.isString()) continue;
            // Checked before the cap, so an oversized tool does not use up one of the 128 places.
            if (const std::optional<QString> grund = zuGross(b)) {
                const QString n = MCPWerkzeugName::bilde(eintrag.praefix(), name.toString());
                log().schreibe(QStringLiteral("FEHLER: MCP ") + eintrag.name +
                               QStringLiteral(": Werkzeug ") + n +
                               QStringLiteral(" zu groß, geht nicht ans Modell (") + *grund + u')');
                continue;
            }
            // With 130 usable tools, 128 are taken and two end up in ausgelassen. They are logged
            // under the plain prefixed name, since no distinct one was made for them.
            if (genommen >= werkzeugGrenze) {
                ausgelassen << MCPWerkzeugName::bilde(eintrag.praefix(), name.toString());
                continue;
            }
            // Once the budget is spent, tools are counted without being built, so they reserve no
            // names in belegt.
            if (budget < 0) {
                ++ueberBudget;
                continue;
            }
            if (auto w = baueWerkzeug(eintrag, b, this, belegt)) {
                // Measures the spec as built, with the final name and prefixed description. With
                // 3000 bytes left, a spec of 3000 still fits and leaves 0; a following one of 500
                // gives -500 and is left out, and so is a later one of 10.
                budget -= QJsonDocument(w->schema()).toJson(QJsonDocument::Compact).size();
                if (budget < 0) {
                    // This one and every later one, of any server: the order stays the
                    // servers' own, and a cut is one place, not a sieve.
                    belegt.remove(w->name);
                    ++ueberBudget;
                    continue;
                }
                ergebnis.append(std::move(*w));
                ++genommen;
            }
        }
        if (ueberBudget > 0)
            log().schreibe(QStringLiteral("MCP ") + eintrag.name +
                           QStringLiteral(": %1 Werkzeuge ausgelassen, die Werkzeuge aller Server "
                                          "zusammen dürfen je Anfrage höchstens %2 KiB groß sein")
                               .arg(ueberBudget)
                               .arg(anfrageBudget / 1024));
        if (!ausgelassen.isEmpty())
            log().schreibe(QStringLiteral("MCP ") + eintrag.name +
                           QStringLiteral(": %1 Werkzeuge angeboten, nur die ersten %2 gehen "
                                          "ans Modell; ausgelassen: ")
                               .arg(genommen + ausgelassen.size())
                               .arg(werkzeugGrenze) +
                           ausgelassenText(ausgelassen));
    }
    co_return ergebnis;
}

QCoro::Task<QString> MCPRegistratur::rufe(MCPServerKonfig eintrag, QString name,
                                          QJsonObject argumente) {
    Q_ASSERT(QThread::currentThread() == thread());
    QPointer self(this);
    // Looked up anew for this call, since the connection that listed the tool may have been
    // replaced meanwhile.
    QPointer<MCPVerbindung> v = verbindungen_.value(eintrag.id);
    // A server that has gone, or whose entry was edited since, is not this tool's.
    if (!v || !(v->konfig() == eintrag) || !v->laeuft())
        co_return QStringLiteral("Fehler: MCP-Server beendet");
    if (v->veraltet()) {
        log().schreibe(QStringLiteral("MCP ") + eintrag.name +
                       QStringLiteral(": Sandkasten passt nicht mehr zu den geschützten Orten — "
                                      "Server wird neu gestartet"));
        // verbindung() finds the current connection outdated, ends it and puts a fresh one in its
        // place.
        v = verbindung(eintrag);
        QString fehler;
        try {
            auto start = v->starte();
            co_await std::move(start);
        } catch (const MCPStartFehler& f) {
            fehler = QString::fromStdString(f.what());
        }
        if (!self) co_return QStringLiteral("Fehler: MCP-Server beendet");
        // The tool list itself is not needed here, but asking for it shows whether the new server
        // answers. A launch failure leaves a text in fehler; a silent or exited server fails
        // without one.
        if (!v || !v->laeuft() || v->stumm()) {
            log().schreibe(QStringLiteral("FEHLER: MCP ") + eintrag.name +
                           QStringLiteral(": Neustart fehlgeschlagen") +
                           (fehler.isEmpty() ? QString() : QStringLiteral(": ") + fehler));
            // Taken out of the registry without a mark in stumm_, so the next run starts the
            // server like any other.
            if (v) beendeVerbindung(v);
            co_return QStringLiteral("Fehler: MCP-Server konnte nicht neu gestartet werden") +
                (fehler.isEmpty() ? QString() : QStringLiteral(": ") + fehler);
        }
    }
    auto aufruf = v->rufeWerkzeug(std::move(name), std::move(argumente));
    co_return co_await std::move(aufruf);
}

void MCPRegistratur::starteNeuImHintergrund(const MCPServerKonfig& eintrag) {
    // A silent server is still running and its entry unchanged, so verbindung() would hand the
    // same connection back if it were not ended first.
    if (MCPVerbindung* alt = verbindungen_.value(eintrag.id)) beendeVerbindung(alt);
    MCPVerbindung* neu = verbindung(eintrag);
    // Set before the wait begins, because wartePruefung() removes it again when it is done.
    imHintergrund_.insert(eintrag.id, neu);
    wartePruefung(neu, eintrag);
}

// Fire and forget: catches everything, and touches the registry only while it and the
// connection are still there and the connection is still the entry's.
QCoro::Task<> MCPRegistratur::wartePruefung(QPointer<MCPVerbindung> v, MCPServerKonfig eintrag) {
    QPointer self(this);
    bool antwortet = false;
    try {
        auto start = v->starte();
        co_await std::move(start);
        // All three are needed: starte() also returns normally when the server exits or lets the
        // deadline pass.
        antwortet = v && v->laeuft() && !v->stumm();
    } catch (...) {
        antwortet = false;
    }
    if (!self) co_return;
    // A newer restart of the entry keeps its mark.
    if (imHintergrund_.value(eintrag.id) == v) imHintergrund_.remove(eintrag.id);
    // The entry may have been edited, restarted or ended during the wait; its state then belongs
    // to another connection, or to none, and is left alone.
    if (!v || verbindungen_.value(eintrag.id) != v.data()) co_return;
    if (!antwortet) {
        // Nothing runs for nothing: the next run restarts it again.
        beendeVerbindung(v);
        co_return;
    }
    // A mark set for a different version of the entry stays.
    if (stumm_.value(eintrag.id) == eintrag) stumm_.remove(eintrag.id);
    log().schreibe(QStringLiteral("MCP ") + eintrag.name +
                   QStringLiteral(": antwortet nach Neustart wieder"));
    // Emitted last, so a slot sees the mark already cleared and may start a new run right away.
    emit wiederDa(eintrag.id);
}

void MCPRegistratur::beendeAlle() {
    Q_ASSERT(QThread::currentThread() == thread());
    stumm_.clear();
    // A copy, because beendeVerbindung() removes from verbindungen_ while the loop runs. Marks in
    // imHintergrund_ are left to their waiting coroutines, which remove them when the ended
    // connection fails their requests.
    const auto alle = verbindungen_.values();
    for (MCPVerbindung* v : alle)
        beendeVerbindung(v);
}

bool MCPRegistratur::prozesseLaufen() const {
    for (const MCPVerbindung* v : verbindungen_)
        if (v->prozessLebt()) return true;
    for (const MCPVerbindung* v : ausklingend_)
        if (v->prozessLebt()) return true;
    return false;
}

MCPVerbindung* MCPRegistratur::verbindung(const MCPServerKonfig& eintrag) {
    if (MCPVerbindung* alt = verbindungen_.value(eintrag.id)) {
        // Reuse needs all three: same entry, still running, and a process that still fits.
        // Otherwise the old connection is ended and a new one takes over the id.
        if (alt->konfig() == eintrag && alt->laeuft() && !alt->veraltet()) return alt;
        beendeVerbindung(alt);
    }
    auto* neu = new MCPVerbindung(eintrag, fabrik_(eintrag), fristen_, this);
    // Comes for an exit on its own as well as for one after beende(), so a connection parked in
    // ausklingend_ is released here too.
    connect(neu, &MCPVerbindung::beendet, this, [this, neu] { vergiss(neu); });
    verbindungen_.insert(eintrag.id, neu);
    return neu;
}

void MCPRegistratur::beendeVerbindung(MCPVerbindung* verbindung) {
    // Taken out first, so the id is free for a successor while the old process is still shutting
    // down.
    verbindungen_.remove(verbindung->konfig().id);
    verbindung->beende();
    // With a live process, deletion waits for its beendet() signal. Without one, launched or not,
    // no such signal is to be expected, so the connection is scheduled for deletion here.
    if (verbindung->prozessLebt())
        ausklingend_.append(verbindung);
    else
        verbindung->deleteLater();
}

void MCPRegistratur::vergiss(MCPVerbindung* verbindung) {
    // The id may already belong to a successor: after a restart, the late exit of the old process
    // must not remove the new connection.
    if (verbindungen_.value(verbindung->konfig().id) == verbindung)
        verbindungen_.remove(verbindung->konfig().id);
    ausklingend_.removeAll(verbindung);
    // Deferred, because this runs inside a signal the connection itself is emitting.
    verbindung->deleteLater();
}
