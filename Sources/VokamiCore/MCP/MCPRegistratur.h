#pragma once

#include "VokamiCore/Einstellungen/MCPServerKonfig.h"
#include "VokamiCore/MCP/MCPProzess.h"
#include "VokamiCore/MCP/MCPVerbindung.h"
#include "VokamiCore/MCP/MCPWerkzeug.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QUuid>

#include <functional>
#include <memory>

// Owns the connections to the configured tool servers for the whole run, one per entry
// id, as its QObject children. A server is started the first time an agent run needs it
// and reused while its entry stays the same (and its process says it still fits, asked
// again before every tool call); an edited entry gets a new process, and a server that
// exits is dropped, so the next run starts it again. A server that leaves its
// tool list unanswered costs one run its deadline, not every run: it is restarted in the
// background and skipped (at once, unasked) until a restart answers. At most 128 tools of
// a server are handed out; a tool whose description exceeds 4 KiB or whose input schema
// exceeds 16 KiB (compact JSON) is left out and named in the log. The specs of all servers'
// tools together stay within 256 KiB (compact JSON, what every request of a run carries):
// from the first tool past it on, the tools are left out, with one log line per server
// naming the count. Main thread only.
class MCPRegistratur final : public QObject {
    Q_OBJECT
public:
    // The process an entry's server runs in (the entry decides how it is started).
    using ProzessFabrik = std::function<std::unique_ptr<MCPProzess>(const MCPServerKonfig&)>;
    static constexpr int werkzeugGrenze = 128;
    static constexpr qsizetype beschreibungGrenze = 4 * 1024; // UTF-8 bytes
    static constexpr qsizetype schemaGrenze = 16 * 1024;      // compact JSON bytes
    static constexpr qsizetype anfrageBudget = 256 * 1024;    // all tools' specs, compact JSON

    explicit MCPRegistratur(ProzessFabrik fabrik, MCPVerbindung::Fristen fristen = {},
                            QObject* parent = nullptr);
    ~MCPRegistratur() override;

    // The tools of the active entries (all entries as stored may be given), servers in
    // entry order, each server's tools in its order, the first 128 of each (a log line
    // names the rest; too large ones are left out first). Never fails: a server that does not start
    // or answer contributes nothing. `belegt` holds the names of the run's other tools; a server
    // tool never takes one of them, nor the name of another server tool.
    QCoro::Task<QList<MCPWerkzeug>> werkzeuge(QList<MCPServerKonfig> eintraege,
                                              QSet<QString> belegt = {});

    // A call of a tool of the entry's server as it runs now; one whose process no longer
    // fits how it would be started (MCPProzess::veraltet) is started anew first, and the
    // call goes to the new one. Never throws: failures are texts beginning "Fehler: ". The
    // tools handed out by werkzeuge() call through here.
    QCoro::Task<QString> rufe(MCPServerKonfig eintrag, QString name, QJsonObject argumente);

    // Ends every server and empties the registry; returns at once.
    void beendeAlle();
    // Some server process has not exited yet (also one that is being ended).
    bool prozesseLaufen() const;
    // The entry's server left its tool list unanswered and has not answered since.
    bool stumm(const QUuid& id) const { return stumm_.contains(id); }
    // A background restart of the entry's silent server is waiting for its answer.
    bool startetImHintergrund(const QUuid& id) const { return !imHintergrund_.value(id).isNull(); }

signals:
    // A silent server answered its tool list again after a background restart.
    void wiederDa(const QUuid& id);

private:
    MCPVerbindung* verbindung(const MCPServerKonfig& eintrag);
    void beendeVerbindung(MCPVerbindung* verbindung);
    void vergiss(MCPVerbindung* verbindung);
    void starteNeuImHintergrund(const MCPServerKonfig& eintrag);
    QCoro::Task<> wartePruefung(QPointer<MCPVerbindung> verbindung, MCPServerKonfig eintrag);

    ProzessFabrik fabrik_;
    MCPVerbindung::Fristen fristen_;
    QHash<QUuid, MCPVerbindung*> verbindungen_;
    QList<MCPVerbindung*> ausklingend_;   // ended, waiting for their process to exit
    QHash<QUuid, MCPServerKonfig> stumm_; // silent servers, as their entry stood then
    QHash<QUuid, QPointer<MCPVerbindung>> imHintergrund_; // restarts awaiting their answer
};
