#pragma once

// Whether this process runs for the render harness. Set once by the harness after it has
// chosen a mode, before any surface is built; the views then show their final, still,
// solid look. An environment variable alone (the language override, say) never sets it.
namespace Renderlauf {

bool aktiv();
void setzeAktiv(bool aktiv);

} // namespace Renderlauf
