#pragma once

#include "VokamiCore/Einstellungen/MCPServerKonfig.h"
#include "VokamiCore/MCP/MCPProzess.h"
#include "VokamiCore/MCP/MCPVerbindung.h"
#include "VokamiCore/MCP/MCPWerkzeug.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QUuid>

#include <functional>
#include <memory>

// Owns the connections to the configured tool servers for the whole run, one per entry
// id, as its QObject children. A server is started the first time an agent run needs it
// and reused while its entry stays the same; an edited entry gets a new process, and a
// server that exits is dropped, so the next run starts it again. Main thread only.
class MCPRegistratur final : public QObject {
    Q_OBJECT
public:
    using ProzessFabrik = std::function<std::unique_ptr<MCPProzess>()>;

    explicit MCPRegistratur(ProzessFabrik fabrik, MCPVerbindung::Fristen fristen = {},
                            QObject* parent = nullptr);
    ~MCPRegistratur() override;

    // The tools of the active entries (all entries as stored may be given), servers in
    // entry order, each server's tools in its order. Never fails: a server that does not
    // start or answer contributes nothing. `belegt` holds the names of the run's other
    // tools; a server tool never takes one of them.
    QCoro::Task<QList<MCPWerkzeug>> werkzeuge(QList<MCPServerKonfig> eintraege,
                                              QSet<QString> belegt = {});

    // Ends every server and empties the registry; returns at once.
    void beendeAlle();
    // Some server process has not exited yet (also one that is being ended).
    bool prozesseLaufen() const;

private:
    MCPVerbindung* verbindung(const MCPServerKonfig& eintrag);
    void beendeVerbindung(MCPVerbindung* verbindung);
    void vergiss(MCPVerbindung* verbindung);

    ProzessFabrik fabrik_;
    MCPVerbindung::Fristen fristen_;
    QHash<QUuid, MCPVerbindung*> verbindungen_;
    QList<MCPVerbindung*> ausklingend_; // ended, waiting for their process to exit
};
