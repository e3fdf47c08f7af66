#pragma once

#include <QString>

// Command lines of the test servers, each marked with a variable of its own in its
// environment, so a test can find every process it started (children included).
namespace MCPTestServer {

// A new mark: "VOKAMI_MCP_MARKE=<uuid>".
QString neueMarke();
// The mark, then the server's program by absolute path and its arguments, shell-quoted.
QString everything(const QString& marke);
QString dateisystem(const QString& marke, const QString& ordner);
QString attrappe(const QString& marke, const QString& modus);

// Processes that carry the mark in their environment.
int prozesseMit(const QString& marke);
// Fails the calling test when a program is missing: a skipped test checks nothing. Then
// points HOME at a private folder with an empty profile: servers start under the login
// shell, and a developer's profile may take seconds, or wait for ever on a lock that a
// shell killed by an earlier test left behind.
void pruefeInstallation();

} // namespace MCPTestServer
