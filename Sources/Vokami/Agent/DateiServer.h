#pragma once

#include "Plattform/Unix/Sandkasten.h"
#include "VokamiCore/MCP/MCPRegistratur.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>

// The file tool server (npm package @modelcontextprotocol/server-filesystem) is held to the
// protections of the built-in file tools where it acts: it runs only in a sandbox in which
// the protected places are empty and the login hooks read-only, made for the places as they
// are at each of its tool calls, so nothing it walks, searches, reads, writes or moves
// reaches them (its path arguments get the gate's verdict as well, ServerWerkzeuge).
namespace DateiServer {

inline constexpr char paket[] = "@modelcontextprotocol/server-filesystem";
inline constexpr char programmName[] = "mcp-server-filesystem";

// Whether the command line runs the file server, decided on what it executes: the shell's
// words (quotes removed, each command of a list), through env/exec/sh -c, npx and the
// like by package, a program or a node script by the npm package its file (links
// resolved) belongs to.
bool ist(const QString& befehl);

// The sandbox for a file server as things are now, from Dateipfade: the existing protected
// places empty, the existing hooks and the start files in home read-only, each with what it
// is (device and inode); a folder in home (not home itself) where a missing place or hook
// would appear kept free of new entries (read-only, its entries bound onto themselves);
// and every folder in home above one of them bound onto itself, since a mount point cannot
// be moved away.
Sandkasten sandkasten(const QString& programm);

// How the program starts tool servers: a file server always in a sandbox made at its start
// (when bwrap fails, the server does not run) and started anew, before its next tool call,
// once the sandbox would be made differently (a place made, removed or replaced); any
// other under the login shell as it is.
MCPRegistratur::ProzessFabrik prozessFabrik(QString programm = Sandkasten::standardProgramm());

// Why the file server's sandbox cannot be made with `programm` here, found by making the
// very sandbox it would get now; nothing when it can. pruefe() blocks, mangel() runs it
// off the main thread.
std::optional<Sandkasten::Mangel> pruefe(const QString& programm);
QCoro::Task<std::optional<Sandkasten::Mangel>> mangel(QString programm);
// The reason in the interface language, and for the log.
QString mangelText(const Sandkasten::Mangel& m);
QString mangelLog(const Sandkasten::Mangel& m);

} // namespace DateiServer
