#pragma once

#include "Plattform/Unix/Sandkasten.h"
#include "VokamiCore/MCP/MCPRegistratur.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>

// The file tool server (npm package @modelcontextprotocol/server-filesystem) is held to the
// protections of the built-in file tools where it acts, not by reading its arguments: it
// runs only in a sandbox in which the protected places are empty and the login hooks
// read-only, so nothing it walks, searches, reads, writes or moves reaches them.
namespace DateiServer {

inline constexpr char paket[] = "@modelcontextprotocol/server-filesystem";
inline constexpr char programmName[] = "mcp-server-filesystem";

// Whether the command line runs the file server, decided on what it executes: the shell's
// words (quotes removed, each command of a list), through env/exec/sh -c, npx and the
// like by package, a program or a node script by the npm package its file (links
// resolved) belongs to.
bool ist(const QString& befehl);

// The sandbox for a file server as things are now, from Dateipfade: the existing protected
// places empty, the existing hooks and the start files in home read-only, and every folder
// in home above one of them bound onto itself, since a mount point cannot be moved away.
Sandkasten sandkasten(const QString& programm);

// How the program starts tool servers: a file server always in a sandbox made at its start
// (when bwrap fails, the server does not run) and started anew once the protected places
// that exist have changed; any other under the login shell as it is.
MCPRegistratur::ProzessFabrik prozessFabrik(QString programm = Sandkasten::standardProgramm());

// Why no sandbox can be made with `programm` here; nothing when one can. Runs the probe
// off the main thread.
QCoro::Task<std::optional<Sandkasten::Mangel>> mangel(QString programm);
// The reason in the interface language, and for the log.
QString mangelText(const Sandkasten::Mangel& m);
QString mangelLog(const Sandkasten::Mangel& m);

} // namespace DateiServer
