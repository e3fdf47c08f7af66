#pragma once

class RenderUmgebung;
struct RenderAuftrag;

// A render run: paints the chosen surface, a frame series or a film frame to PNG and
// ends. Makes its own application on the offscreen platform (unless QT_QPA_PLATFORM says
// otherwise) and builds nothing of the normal start-up: no tray, hotkeys or services, no
// single-instance lock. Of the user's settings it only reads the interface language, the
// privacy mode and the glass look.
namespace RenderHarness {

// The process exit code: 0 when the picture (every frame) was written, 1 when rendering
// or writing failed, 2 when this build cannot draw the mode's surface.
int laufe(int argc, char** argv, const RenderAuftrag& auftrag, const RenderUmgebung& umgebung);

} // namespace RenderHarness
