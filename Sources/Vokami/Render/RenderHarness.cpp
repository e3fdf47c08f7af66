/*
 * Runs one render job from start to exit code. It sets up the application, the palette and the
 * interface language, then hands the job to one of three routes: the text check, a painter mode or
 * a widget surface. The setup has to be complete before a route is taken, because the surfaces
 * draw with it.
 */
#include "Vokami/Render/RenderHarness.h"

#include "Vokami/Malen/Farben.h"
#include "Vokami/Malen/Palette.h"
#include "Vokami/Malen/Renderlauf.h"
#include "Vokami/Render/DemoModus.h"
#include "Vokami/Render/FensterModi.h"
#include "Vokami/Render/OverlayModi.h"
#include "Vokami/Render/RenderSequenzen.h"
#include "Vokami/Render/RenderUmgebung.h"
#include "Vokami/Render/RenderWahl.h"
#include "Vokami/Render/TextpruefungModus.h"
#include "VokamiCore/Einstellungen/Einstellungen.h"
#include "VokamiCore/Einstellungen/Speicher.h"
#include "VokamiCore/Texte/Texte.h"

#include <QApplication>
#include <QObject>
#include <QTextStream>

namespace RenderHarness {

namespace {

using Modus = bool (*)(const RenderUmgebung&, const QString&);

// The modes drawn by painters; widget surfaces go through FensterModi's table.
Modus painterModus(RenderArt art) {
    // A null result is no error: it tells laufe to try the widget surfaces next. A new painter
    // mode needs its case here, or it falls through to them.
    switch (art) {
    case RenderArt::hud:
        return &OverlayModi::hud;
    case RenderArt::frame:
        return &OverlayModi::frame;
    case RenderArt::diff:
        return &OverlayModi::diff;
    case RenderArt::hudstil:
        return &OverlayModi::hudstil;
    case RenderArt::demo:
        return &DemoModus::demo;
    case RenderArt::hudAnim:
        return &RenderSequenzen::hudAnim;
    case RenderArt::livebox:
        return &RenderSequenzen::livebox;
    default:
        return nullptr;
    }
}

} // namespace

int laufe(int argc, char** argv, const RenderAuftrag& auftrag, const RenderUmgebung& u) {
    // No display is needed; an explicit platform choice is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt picks its platform plugin while this object is constructed, so the variable above has to
    // be set first.
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("vokami"));
    QApplication::setOrganizationDomain(QStringLiteral("orvane.com"));
    Palette::wendeAn();
    Renderlauf::setzeAktiv(true);

    const auto nutzer = Speicher::standard();
    QString sprache = Einstellungen(nutzer).lies(Einst::uiSprache);
    // The override applies to this run only and is not written to the settings. A variable that is
    // set but empty also replaces the stored language.
    if (const auto v = u.wert(QStringLiteral("VOKAMI_RENDER_UILANG"))) sprache = *v;
    Texte::setzeSprache(sprache);

    // Creating the source does not ask the keyring yet; that happens at its first call, so modes
    // that never use it cause no access.
    const auto token = FensterModi::einmaligerToken();
    bool ok = false;
    if (auftrag.art == RenderArt::textpruefung) {
        ok = TextpruefungModus::laufe(u, nutzer, token, auftrag.pfad);
    } else if (const Modus modus = painterModus(auftrag.art)) {
        ok = modus(u, auftrag.pfad);
    } else if (FensterModi::gibt(auftrag.art)) {
        // Owns what the surface's builder creates. It outlives the rendere call and is destroyed
        // at the end of this branch, while the application object still exists.
        QObject halter;
        ok = FensterModi::rendere(
            auftrag.art, {u, sprache, nutzer, Farben::srgb(0.49, 0.84, 1.0), &halter, token},
            auftrag.pfad);
    } else {
        // Reached when neither the painter switch nor the widget table knows the mode; the
        // separate code 2 keeps this apart from a failed picture.
        QTextStream(stderr) << "Render-Modus " << auftrag.variable
                            << " ist in diesem Build nicht verfügbar.\n";
        return 2;
    }
    return ok ? 0 : 1;
}

} // namespace RenderHarness
