#pragma once

#include <QSet>
#include <QString>

// Names of server tools as the model sees them. Chat providers accept function names of
// 1 to 64 characters from [A-Za-z0-9_-] only, and the agent finds a tool by its first
// name match, so a server tool must neither break a request nor hide another tool.
namespace MCPWerkzeugName {

constexpr qsizetype laenge = 60; // leaves room for a suffix within 64

// Prefix, "_" and the tool's name; every user-perceived character outside
// [A-Za-z0-9_-] becomes "_"; cut to the first 60 characters.
QString bilde(const QString& praefix, const QString& werkzeug);

// The name itself when it is free, else the name with "_2", "_3", ...; the result is
// added to belegt.
QString eindeutig(const QString& name, QSet<QString>& belegt);

} // namespace MCPWerkzeugName
