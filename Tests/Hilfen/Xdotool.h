#pragma once

#include <QPoint>
#include <QString>
#include <QStringList>

#include <optional>

class QWidget;

// Real input through xdotool on the test's X server. Qt's event loop keeps running while
// xdotool talks to the server, so the program under test sees the events as they come.
namespace Xdotool {

// Runs xdotool with these arguments; true when it exited with 0.
bool fuehreAus(const QStringList& argumente);
// The same, returning what it printed; nothing when it failed.
std::optional<QString> ausgabe(const QStringList& argumente);
// Moves the pointer to a screen point and clicks the left button.
bool klicke(QPoint global);
// Clicks the middle of a shown widget.
bool klicke(const QWidget* widget);
// Moves the pointer to a screen point and presses and releases a button there (1 left,
// 3 right, 4 and 5 one step of the wheel up and down) `anzahl` times.
bool klicke(QPoint global, int knopf, int anzahl = 1);
// Moves the pointer there without clicking.
bool bewege(QPoint global);
// Types the text as key presses into the window that has the focus.
bool tippe(const QString& text);
// Presses and releases keys by their names, one after the other ("Return", "ctrl+a").
bool taste(const QStringList& namen);

} // namespace Xdotool
