#pragma once

#include <QString>

class HUDModel;
class RenderUmgebung;

// The render modes of the overlays: the HUD as the window shows it, one HUD style, one
// frame of a HUD drawing, the word-diff box. Each paints through the overlay's own
// painter, writes the PNG and logs; false when the picture could not be written.
namespace OverlayModi {

// The model as the HUD mode shows it: state and morph from VOKAMI_RENDER_STATE ("ring":
// processing, morph 1), colour and style when given, the level 0.6 pushed three times,
// the error and success texts when present.
void bereiteHudVor(HUDModel& model, const RenderUmgebung& umgebung);
// The model as the style mode shows it: the style of VOKAMI_RENDER_HUDVAR (else
// "perlen"), the default colour, recording, morph 1 only for "ring", the level pushed ten
// times.
void bereiteHudstilVor(HUDModel& model, const RenderUmgebung& umgebung);

bool hud(const RenderUmgebung& umgebung, const QString& nach);
bool hudstil(const RenderUmgebung& umgebung, const QString& nach);
bool frame(const RenderUmgebung& umgebung, const QString& nach);
bool diff(const RenderUmgebung& umgebung, const QString& nach);

} // namespace OverlayModi
