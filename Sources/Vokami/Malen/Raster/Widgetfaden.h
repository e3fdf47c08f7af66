#pragma once

class QPainter;

// Widgets may be painted only on the GUI thread; images on any thread. Code that may run on
// either kind of device checks its painter here before it paints.
namespace Widgetfaden {

// Aborts the program when p paints on a widget from a thread other than the GUI thread.
// Active in the builds with tests, the sanitizer and the debug builds; elsewhere it does
// nothing.
void pruefe(const QPainter& p);

// Whether this build checks.
bool aktiv();

} // namespace Widgetfaden
