#include "Hilfen/DbusSitzung.h"
#include "Hilfen/ProzesshakenWaechter.h"
#include "Hilfen/TestUmgebung.h"
#include "Hilfen/XvfbSitzung.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

// main() for tests whose own Qt must live on a private X server: the server has to exist
// and DISPLAY/QT_QPA_PLATFORM be set before QApplication. openbox runs as window manager
// unless VOKAMI_TEST_FENSTERMANAGER=0 (openbox reacts slowly to keymap changes). With
// VOKAMI_TEST_ATSPI=1 a private session bus with the accessibility bus comes first, so
// this process and its children see it.
int main(int argc, char** argv) {
    TestUmgebung::richteEin();
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new ProzesshakenWaechter);
    std::unique_ptr<XvfbSitzung> x;
    std::unique_ptr<DbusSitzung> bus;
    if (!GTEST_FLAG_GET(list_tests)) {
        const bool wm = qEnvironmentVariable("VOKAMI_TEST_FENSTERMANAGER") != "0";
        x = std::make_unique<XvfbSitzung>(XvfbSitzung::Optionen{.fensterManager = wm});
        if (!x->laeuft()) {
            std::fprintf(stderr, "Xvfb startet nicht\n");
            return 1;
        }
        if (qEnvironmentVariable("VOKAMI_TEST_ATSPI") == "1") {
            bus = std::make_unique<DbusSitzung>();
            if (!bus->laeuft() || !bus->starteAtspi()) {
                std::fprintf(stderr, "AT-SPI-Bus startet nicht\n");
                return 1;
            }
        }
    }
    qputenv("QT_QPA_PLATFORM", x ? "xcb" : "offscreen");
    int ergebnis = 0;
    {
        QApplication app(argc, argv);
        ergebnis = RUN_ALL_TESTS();
    }
    return ergebnis;
}
