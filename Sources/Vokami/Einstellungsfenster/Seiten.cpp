#include "Vokami/Einstellungsfenster/Seiten.h"

#include "Vokami/Einstellungsfenster/MikrofonSeite.h"
#include "Vokami/Einstellungsfenster/SpracheSeite.h"
#include "Vokami/Einstellungsfenster/TastenSeite.h"

namespace Seiten {

QWidget* baue(Kategorie kategorie, SettingsView& view) {
    switch (kategorie) {
    case Kategorie::tasten:
        return new TastenSeite(view);
    case Kategorie::mikrofon:
        return new MikrofonSeite(view);
    case Kategorie::sprache:
        return new SpracheSeite(view);
    default:
        return nullptr;
    }
}

} // namespace Seiten
