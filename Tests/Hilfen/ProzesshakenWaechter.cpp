#include "Hilfen/ProzesshakenWaechter.h"

#include "Plattform/X11/XVerbindungsverlust.h"
#include "VokamiCore/Dienste/GroqKonfiguration.h"
#include "VokamiCore/Einstellungen/SchluesselTresor.h"
#include "VokamiCore/Texte/Texte.h"

#include <QStringList>

void ProzesshakenWaechter::OnTestEnd(const ::testing::TestInfo& test) {
    // Setting the language is how a test chooses it; it is not a hook to clean up.
    Texte::vergissSprache();
    QStringList uebrig;
    if (SchluesselTresor::installiert()) {
        uebrig << QStringLiteral("SchluesselTresor");
        SchluesselTresor::installiere(nullptr);
    }
    if (GroqKonfiguration::tokenQuelle) {
        uebrig << QStringLiteral("tokenQuelle");
        GroqKonfiguration::tokenQuelle = nullptr;
    }
    if (GroqKonfiguration::geraeteIDQuelle) {
        uebrig << QStringLiteral("geraeteIDQuelle");
        GroqKonfiguration::geraeteIDQuelle = nullptr;
    }
    if (XVerbindungsverlust::hatEnde()) {
        uebrig << QStringLiteral("XVerbindungsverlust-Ende");
        XVerbindungsverlust::setzeEnde(nullptr);
    }
    if (uebrig.isEmpty()) return;
    // A failure raised here is charged to the test that just ended.
    ADD_FAILURE() << test.test_suite_name() << '.' << test.name()
                  << " hat Prozess-Haken hinterlassen: " << uebrig.join(u", ").toStdString();
}
