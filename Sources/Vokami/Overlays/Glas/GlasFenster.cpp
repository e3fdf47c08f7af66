/*
 * Gives a window an opaque background that Qt fills from its palette; the settings and the
 * compositor have no influence.
 */
#include "Vokami/Overlays/Glas/GlasFenster.h"

#include "Vokami/Overlays/Glas/GlasStil.h"

#include <QPalette>
#include <QWidget>

namespace GlasFenster {

void anwenden(QWidget* fenster, const Einstellungen&, const Kompositor&) {
    if (!fenster) return;
    fenster->setAttribute(Qt::WA_TranslucentBackground, false);
    fenster->setAutoFillBackground(true);
    // Changes a copy, so the other palette roles keep their colours.
    QPalette palette = fenster->palette();
    palette.setColor(QPalette::Window, GlasStil::fenster());
    fenster->setPalette(palette);
}

} // namespace GlasFenster
