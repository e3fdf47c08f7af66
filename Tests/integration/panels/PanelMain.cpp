// main() of the floating panel tests: each test process gets its own Xvfb with openbox,
// and Qt runs on it through xcb. Listing the tests needs no X server.
#include "Hilfen/TestUmgebung.h"
#include "Hilfen/XvfbSitzung.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <optional>

int main(int argc, char** argv) {
    TestUmgebung::richteEin();
    ::testing::InitGoogleTest(&argc, argv);
    std::optional<XvfbSitzung> x;
    if (::testing::GTEST_FLAG(list_tests)) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    } else {
        x.emplace(XvfbSitzung::Optionen{.groesse = {1280, 800}, .fensterManager = true});
        if (!x->laeuft()) {
            fprintf(stderr, "no X server\n");
            return 1;
        }
        qputenv("QT_QPA_PLATFORM", "xcb");
    }
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
