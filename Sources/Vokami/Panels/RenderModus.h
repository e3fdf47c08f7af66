#pragma once

// True while the process runs for the render harness (see Renderlauf): views then show
// their final, still, solid look.
bool istRenderModus();
