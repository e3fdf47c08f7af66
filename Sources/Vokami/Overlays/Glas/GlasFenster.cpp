#include "Vokami/Overlays/Glas/GlasFenster.h"

#include "Plattform/Anzeige/Kompositor.h"
#include "Vokami/Overlays/Glas/GlasStil.h"
#include "VokamiCore/Einstellungen/Einstellungen.h"

#include <QPalette>
#include <QWidget>

namespace GlasFenster {

void anwenden(QWidget* fenster, const Einstellungen& einstellungen, const Kompositor& kompositor) {
    if (!fenster) return;
    const bool glas = einstellungen.glasEffektAktiv() && kompositor.aktiv();
    fenster->setAttribute(Qt::WA_TranslucentBackground, glas);
    fenster->setAutoFillBackground(!glas);
    QPalette palette = fenster->palette();
    palette.setColor(QPalette::Window, glas ? QColor(Qt::transparent) : GlasStil::fenster());
    fenster->setPalette(palette);
}

} // namespace GlasFenster
