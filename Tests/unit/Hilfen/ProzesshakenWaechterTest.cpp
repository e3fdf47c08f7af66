/*
 * Calls the guard's OnTestEnd by hand inside a running test, to see that it reports a forgotten
 * hook and clears it. Each case sets one process-wide hook, runs the guard and then asks whether
 * any of the hooks is still set.
 */
#include "Hilfen/ProzesshakenWaechter.h"

#include "Plattform/X11/XVerbindungsverlust.h"
#include "VokamiCore/Dienste/GroqKonfiguration.h"
#include "VokamiCore/Einstellungen/SchluesselTresor.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "Fakes/FakeGeheimnisSpeicher.h"

#include <functional>
#include <memory>

namespace {

void pruefeJetzt() {
    ProzesshakenWaechter().OnTestEnd(*::testing::UnitTest::GetInstance()->current_test_info());
}

// Has to ask for each hook that the table below sets; one left out here could survive the guard
// unnoticed.
bool irgendeinHaken() {
    return SchluesselTresor::installiert() || GroqKonfiguration::tokenQuelle ||
           GroqKonfiguration::geraeteIDQuelle || XVerbindungsverlust::hatEnde();
}

} // namespace

// A hook a test forgets is reported against that test and gone before the next one starts.
TEST(ProzesshakenWaechter, MeldetUndEntferntJedenHinterlassenenHaken) {
    struct Fall {
        const char* name;
        std::function<void()> setze;
    };
    const Fall faelle[] = {
        {"SchluesselTresor",
         [] { SchluesselTresor::installiere(std::make_unique<FakeGeheimnisSpeicher>()); }},
        {"tokenQuelle",
         [] { GroqKonfiguration::tokenQuelle = [] { return std::optional<QString>("t"); }; }},
        {"geraeteIDQuelle",
         [] { GroqKonfiguration::geraeteIDQuelle = [] { return std::optional<QString>("g"); }; }},
        {"XVerbindungsverlust-Ende", [] { XVerbindungsverlust::setzeEnde([] {}); }},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        f.setze();
        // The macro catches the failure, so this test itself still passes. It wants exactly one
        // failure with this text, so a hook reported twice would fail the case.
        EXPECT_NONFATAL_FAILURE(pruefeJetzt(), "hat Prozess-Haken hinterlassen");
        EXPECT_FALSE(irgendeinHaken());
    }
    pruefeJetzt(); // nothing left: no failure
}
