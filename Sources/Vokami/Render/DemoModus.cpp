/*
 * Reads the frame number and the film's length from the render environment, paints that one frame
 * onto a canvas of the scene's size and returns the writer's result as its own.
 */
#include "Vokami/Render/DemoModus.h"

#include "Vokami/Render/DemoScene.h"
#include "Vokami/Render/RenderSchreiber.h"
#include "Vokami/Render/RenderUmgebung.h"

namespace DemoModus {

bool demo(const RenderUmgebung& u, const QString& nach) {
    const DemoScene szene =
        DemoScene::film(u.ganzzahl(QStringLiteral("VOKAMI_RENDER_DEMO_I"), 0),
                        u.ganzzahl(QStringLiteral("VOKAMI_RENDER_DEMO_N"), 120));
    const QImage bild =
        RenderSchreiber::male(DemoScene::groesse, [&](QPainter& p) { szene.male(p); });
    return RenderSchreiber::schreibeUndMelde(bild, nach);
}

} // namespace DemoModus
