#pragma once

class Einstellungen;
class Kompositor;
class QWidget;

// Styles an ordinary top-level window once, before it is first shown: with the glass
// effect on and a compositor running, the window is translucent so its GlasFlaeche shows
// the desktop through; otherwise it is opaque in the solid window colour. Read once: a
// later change of the setting takes effect for windows made after it.
namespace GlasFenster {

void anwenden(QWidget* fenster, const Einstellungen& einstellungen, const Kompositor& kompositor);

} // namespace GlasFenster
