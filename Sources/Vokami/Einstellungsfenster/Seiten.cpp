#include "Vokami/Einstellungsfenster/Seiten.h"

#include "Vokami/Einstellungsfenster/AktualisierungSeite.h"
#include "Vokami/Einstellungsfenster/FaehigkeitenSeite.h"
#include "Vokami/Einstellungsfenster/HUDSeite.h"
#include "Vokami/Einstellungsfenster/KontoSeite.h"
#include "Vokami/Einstellungsfenster/MCPSeite.h"
#include "Vokami/Einstellungsfenster/MikrofonSeite.h"
#include "Vokami/Einstellungsfenster/SchreibstilSeite.h"
#include "Vokami/Einstellungsfenster/SpracheSeite.h"
#include "Vokami/Einstellungsfenster/TastenSeite.h"
#include "Vokami/Einstellungsfenster/TextbausteinSeite.h"
#include "Vokami/Einstellungsfenster/VerhaltenSeite.h"
#include "Vokami/Einstellungsfenster/VerzeichnisseSeite.h"
#include "Vokami/Einstellungsfenster/VokabularSeite.h"

namespace Seiten {

QWidget* baue(Kategorie kategorie, SettingsView& view) {
    switch (kategorie) {
    case Kategorie::tasten:
        return new TastenSeite(view);
    case Kategorie::mikrofon:
        return new MikrofonSeite(view);
    case Kategorie::sprache:
        return new SpracheSeite(view);
    case Kategorie::schreibstil:
        return new SchreibstilSeite(view);
    case Kategorie::vokabular:
        return new VokabularSeite(view);
    case Kategorie::bausteine:
        return new TextbausteinSeite(view);
    case Kategorie::faehigkeiten:
        return new FaehigkeitenSeite(view);
    case Kategorie::verzeichnisse:
        return new VerzeichnisseSeite(view);
    case Kategorie::mcp:
        return new MCPSeite(view);
    case Kategorie::hud:
        return new HUDSeite(view);
    case Kategorie::verhalten:
        return new VerhaltenSeite(view);
    case Kategorie::konto:
        return new KontoSeite(view);
    case Kategorie::aktualisierung:
        return new AktualisierungSeite(view);
    default:
        return nullptr;
    }
}

} // namespace Seiten
