/*
 * Turns a category of the settings window into a newly created page widget that works on the
 * shared SeitenKontext. The pages are created without a parent, so the caller has to take
 * ownership; SettingsView::waehle does this by inserting the page into the category's frame. Each
 * call creates another page and nothing is cached here, so it is the caller who remembers what was
 * already built.
 */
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

QWidget* baue(Kategorie kategorie, SeitenKontext& kontext) {
    switch (kategorie) {
    case Kategorie::tasten:
        return new TastenSeite(kontext);
    case Kategorie::mikrofon:
        return new MikrofonSeite(kontext);
    case Kategorie::sprache:
        return new SpracheSeite(kontext);
    case Kategorie::schreibstil:
        return new SchreibstilSeite(kontext);
    case Kategorie::vokabular:
        return new VokabularSeite(kontext);
    case Kategorie::bausteine:
        return new TextbausteinSeite(kontext);
    case Kategorie::faehigkeiten:
        return new FaehigkeitenSeite(kontext);
    case Kategorie::verzeichnisse:
        return new VerzeichnisseSeite(kontext);
    case Kategorie::mcp:
        return new MCPSeite(kontext);
    case Kategorie::hud:
        return new HUDSeite(kontext);
    case Kategorie::verhalten:
        return new VerhaltenSeite(kontext);
    case Kategorie::konto:
        return new KontoSeite(kontext);
    case Kategorie::aktualisierung:
        return new AktualisierungSeite(kontext);
    // A category without a case ends here. waehle stores no page for a null result, so it asks
    // again each time that category is chosen.
    default:
        return nullptr;
    }
}

} // namespace Seiten
