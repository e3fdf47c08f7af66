#pragma once

#include <QString>

#include <optional>

class RenderUmgebung;

// The surfaces the render harness paints, one per mode variable.
enum class RenderArt {
    hud,
    frame,
    demo,
    diff,
    icons,
    erfolgIcons,
    panel,
    login,
    setup,
    appicon,
    hudstil,
    hudAnim,
    livebox,
    glasverlauf,
    erfolgeFenster,
    cheat,
    textpruefung,
};

// What a render run does: the mode, the variable that chose it and its value, the path.
struct RenderAuftrag {
    RenderArt art;
    QString variable;
    QString pfad;
    friend bool operator==(const RenderAuftrag&, const RenderAuftrag&) = default;
};

// The choice of a render run, made once at start-up before anything else: the mode
// variables are tried in a fixed order and the first one present wins (its value, even
// empty, is the path). nullopt: no mode, the program starts normally. The language
// override alone chooses nothing.
namespace RenderWahl {

std::optional<RenderAuftrag> waehle(const RenderUmgebung& umgebung);

struct Eintrag {
    const char* variable;
    RenderArt art;
};
// The order in which the variables are tried.
inline constexpr Eintrag reihenfolge[] = {
    {"VOKAMI_RENDER", RenderArt::hud},
    {"VOKAMI_RENDER_FRAME", RenderArt::frame},
    {"VOKAMI_RENDER_DEMO", RenderArt::demo},
    {"VOKAMI_RENDER_DIFF", RenderArt::diff},
    {"VOKAMI_RENDER_ICONS", RenderArt::icons},
    {"VOKAMI_RENDER_ERFOLGICONS", RenderArt::erfolgIcons},
    {"VOKAMI_RENDER_PANEL", RenderArt::panel},
    {"VOKAMI_RENDER_LOGIN", RenderArt::login},
    {"VOKAMI_RENDER_SETUP", RenderArt::setup},
    {"VOKAMI_RENDER_ICON", RenderArt::appicon},
    {"VOKAMI_RENDER_HUDSTIL", RenderArt::hudstil},
    {"VOKAMI_RENDER_ANIM", RenderArt::hudAnim},
    {"VOKAMI_RENDER_LIVEBOX", RenderArt::livebox},
    {"VOKAMI_RENDER_GLASVERLAUF", RenderArt::glasverlauf},
    {"VOKAMI_RENDER_ERFOLGEFENSTER", RenderArt::erfolgeFenster},
    {"VOKAMI_RENDER_CHEAT", RenderArt::cheat},
    {"VOKAMI_RENDER_TEXTPRUEFUNG", RenderArt::textpruefung},
};

} // namespace RenderWahl
