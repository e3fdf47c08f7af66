#include "TestUmgebung.h"
#include "XvfbSitzung.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <cstdio>

int main(int argc, char** argv) {
    TestUmgebung::richteEin();
    ::testing::InitGoogleTest(&argc, argv);
    // Listing the tests needs no X server.
    if (::testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();
    XvfbSitzung x({.fensterManager = true});
    if (!x.laeuft()) {
        std::fprintf(stderr, "Xvfb mit openbox startet nicht\n");
        return 1;
    }
    qputenv("QT_QPA_PLATFORM", "xcb");
    int ergebnis = 0;
    {
        QApplication app(argc, argv);
        ergebnis = RUN_ALL_TESTS();
    }
    return ergebnis;
}
