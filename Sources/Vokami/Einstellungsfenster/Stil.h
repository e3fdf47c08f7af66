#pragma once

#include <QColor>
#include <QString>

// The colours the settings window's pages share, and its one stylesheet: bordered,
// prominent and destructive buttons, fields and combo boxes look the same whatever Qt
// style the desktop uses.
namespace Stil {

QColor akzent();       // the application accent
QColor rand();         // white at 8 %: separators between rows
QColor feld();         // white at 6 %: backgrounds of fields
QColor sekundaer();    // secondary text
QColor beschriftung(); // row labels, white 0.7

// Object names that pick a button look from the stylesheet.
inline constexpr char prominent[] = "prominent";
inline constexpr char destruktiv[] = "destruktiv";

QString stylesheet();
// A colour as stylesheets take it: rgba(r, g, b, a).
QString css(const QColor& farbe);

} // namespace Stil
