/*
 * Passes on the answer of Renderlauf::aktiv() and keeps no state.
 */
#include "Vokami/Panels/RenderModus.h"

#include "Vokami/Malen/Renderlauf.h"

bool istRenderModus() {
    return Renderlauf::aktiv();
}
