#pragma once

#include <QColor>
#include <QPalette>

// The one palette of the program's standard widgets: dialogs, message boxes, the folder
// and colour pickers, popups and scroll bars are dark with light text, like its own
// surfaces, whatever the desktop's theme. It is applied whole, with the Fusion style, so
// no Qt dialog mixes the desktop's light background with the windows' white text.
namespace Palette {

QPalette dunkel();
// Fusion and the dark palette for the whole application (call once QApplication exists).
void wendeAn();

// The contrast ratio of two colours as WCAG defines it (1 … 21), their alpha ignored.
double kontrast(const QColor& a, const QColor& b);
// oben drawn over the opaque unten (source over), in sRGB as the screen blends.
QColor ueber(const QColor& oben, const QColor& unten);

} // namespace Palette
