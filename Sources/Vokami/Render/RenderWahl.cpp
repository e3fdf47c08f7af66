/*
 * Reduces the environment to at most one job by scanning reihenfolge front to back, so moving a
 * row there changes precedence.
 */
#include "Vokami/Render/RenderWahl.h"

#include "Vokami/Render/RenderUmgebung.h"

namespace RenderWahl {

std::optional<RenderAuftrag> waehle(const RenderUmgebung& umgebung) {
    for (const auto& e : reihenfolge) {
        const QString name = QLatin1String(e.variable);
        if (const auto pfad = umgebung.wert(name)) return RenderAuftrag{e.art, name, *pfad};
    }
    return std::nullopt;
}

} // namespace RenderWahl
