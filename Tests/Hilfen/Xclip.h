#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// xclip as another program that owns or reads the CLIPBOARD selection.
namespace Xclip {
// Takes the clipboard with these bytes under one target; xclip serves it until another
// program takes the clipboard.
bool setze(const QByteArray& daten, const QString& ziel = QStringLiteral("UTF8_STRING"));
// The bytes for one target; nullopt-like empty + ok=false when there is no owner or target.
QByteArray lies(const QString& ziel = QStringLiteral("UTF8_STRING"), bool* ok = nullptr);
QStringList ziele();
} // namespace Xclip
