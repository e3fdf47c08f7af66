#pragma once

#include <QString>

class RenderUmgebung;

// The demo film's render mode: one frame (VOKAMI_RENDER_DEMO_I, default 0) of a film of
// VOKAMI_RENDER_DEMO_N frames (default 120), with no background of its own.
namespace DemoModus {

bool demo(const RenderUmgebung& umgebung, const QString& nach);

} // namespace DemoModus
