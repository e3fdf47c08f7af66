/*
 * Reaches the windows of a running Vokami by their geometry and clicks the panel's footer buttons.
 * klicke() opens the panel through oeffnePanel(), which calls the running instance and waits for a
 * window as wide as a panel built in this process. fussKnopf() then turns a button's place in that
 * local panel into a screen point.
 */
#include "Hilfen/ProgrammFenster.h"

#include "Hilfen/VokamiProzess.h"
#include "Hilfen/Warten.h"
#include "Hilfen/Xdotool.h"
#include "Vokami/Koordinator/InstanzRuf.h"
#include "Vokami/Panels/StatusPanelView.h"
#include "VokamiCore/Einstellungen/Speicher.h"
#include "VokamiCore/Grundlagen/EinzelInstanz.h"
#include "VokamiCore/Statistik/StatistikSpeicher.h"
#include "VokamiCore/Verlauf/VerlaufStore.h"

namespace ProgrammFenster {

namespace {

// The panel's width and the footer button's place, measured from the panel's bottom.
struct Fuss {
    int breite = 0;
    QPointF vomBodenLinks;
};

// Measures a panel that is built for this call only and never shown. With a height of 400 and a
// button centre at y = 380, the distance from the bottom is 20.
Fuss fuss(StatusPanelZiel ziel) {
    auto speicher = Speicher::imSpeicher();
    VerlaufStore verlauf(speicher);
    StatistikSpeicher statistik(speicher, StatistikSpeicher::Rolle::anzeige);
    StatusPanelView panel(verlauf, statistik, AppZustand::idle, {}, {}, speicher);
    const QSize g = panel.sizeHint();
    const QPointF mitte = panel.rechteck(ziel).center();
    return {g.width(), QPointF(mitte.x(), g.height() - mitte.y())};
}

} // namespace

std::optional<X11Test::Fenster> mitGroesse(const VokamiProzess& vokami, QSize groesse, int maxMs) {
    std::optional<X11Test::Fenster> gefunden;
    warteBis(
        [&] {
            // If several windows have this size, the last one listed wins.
            for (const auto& f : X11Test::fensterVon(vokami.pid()))
                if (f.geometrie.size() == groesse) gefunden = f;
            return gefunden.has_value();
        },
        maxMs);
    return gefunden;
}

std::optional<X11Test::Fenster> oeffnePanel(const VokamiProzess& vokami) {
    // As a second start does: the instance is named after its settings folder.
    if (!InstanzRuf::rufe(EinzelInstanz::name(vokami.pfad(QStringLiteral("config/vokami")))))
        return std::nullopt;
    const int breite = fuss(StatusPanelZiel::verlauf).breite;
    std::optional<X11Test::Fenster> panel;
    warteBis(
        [&] {
            // Only the width can be compared, since the height depends on the content; 100 pixels
            // or less is not taken for the panel.
            for (const auto& f : X11Test::fensterVon(vokami.pid()))
                if (f.geometrie.width() == breite && f.geometrie.height() > 100) panel = f;
            return panel.has_value();
        },
        10000);
    return panel;
}

QPoint fussKnopf(const X11Test::Fenster& panel, StatusPanelZiel ziel) {
    const QPointF p = fuss(ziel).vomBodenLinks;
    // Rounding the distance up moves the point up, away from the bottom edge: 20.5 in a panel 300
    // high gives y = 279 below its top.
    return panel.geometrie.topLeft() +
           QPoint(int(p.x()), panel.geometrie.height() - int(std::ceil(p.y())));
}

bool klicke(const VokamiProzess& vokami, StatusPanelZiel ziel) {
    const auto panel = oeffnePanel(vokami);
    if (!panel) return false;
    // Let the popup settle under the pointer before clicking inside it.
    warteBis([] { return false; }, 300);
    return Xdotool::klicke(fussKnopf(*panel, ziel));
}

} // namespace ProgrammFenster
