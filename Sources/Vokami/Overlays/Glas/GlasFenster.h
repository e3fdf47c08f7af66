#pragma once

class Einstellungen;
class Kompositor;
class QWidget;

// Styles an ordinary top-level window once, before it is first shown: opaque in the solid
// window colour, with a compositor as without one. The glass look is the tint its
// GlasFlaeche lays over that colour; a translucent window would let the text of whatever
// lies behind it show through its own.
namespace GlasFenster {

void anwenden(QWidget* fenster, const Einstellungen& einstellungen, const Kompositor& kompositor);

} // namespace GlasFenster
