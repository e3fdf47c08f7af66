#pragma once

#include "VokamiCore/Agent/Bestaetigungsfrage.h"
#include "VokamiCore/Agent/Werkzeug.h"
#include "VokamiCore/Einstellungen/MCPServerKonfig.h"
#include "VokamiCore/MCP/MCPWerkzeug.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QSet>

#include <memory>

class MCPRegistratur;
class Schutzindex;

// The tools of the user's tool servers as agent tools. A server tool always answers `ok`
// (its failures reach the model as text beginning "Fehler: "), and it asks through the
// run's gate first unless its server marks it read-only: a server cannot turn a change the
// user would have confirmed into one that happens unasked. A file server's path arguments
// get the built-in file tools' verdict (Pfadtor) on what the server will act on: a refused
// one never reaches the server (a refusal, no question), and one that leads to a hidden
// place in home is asked about first, named as resolved, even with confirmations off; what
// its walks reach its sandbox decides (DateiServer).
namespace ServerWerkzeuge {

// index: the protected places' entries the verdicts look other names up in (none: walked
// per call).
Werkzeug alsWerkzeug(MCPWerkzeug werkzeug, Bestaetiger bestaetige, bool dateiServer = false,
                     std::shared_ptr<Schutzindex> index = {});

// The tools of every active entry, through the registry that owns the server processes;
// `belegt`: the names of the run's built-in tools, which no server tool takes.
QCoro::Task<QList<Werkzeug>> aus(MCPRegistratur& registratur, QList<MCPServerKonfig> server,
                                 Bestaetiger bestaetige, QSet<QString> belegt = {},
                                 std::shared_ptr<Schutzindex> index = {});

} // namespace ServerWerkzeuge
