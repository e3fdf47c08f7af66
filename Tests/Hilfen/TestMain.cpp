/*
 * Runs the GoogleTest suite in a prepared process: the network namespace first if asked for, then
 * the private folders and the platform, and last the QApplication the tests run under.
 */
#include "Hilfen/EigenesNetz.h"
#include "Hilfen/ProzesshakenWaechter.h"
#include "TestUmgebung.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <cstdio>

// VOKAMI_TEST_EIGENES_NETZ=1: the program's tests run in a network namespace of their own.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsSet("VOKAMI_TEST_EIGENES_NETZ")) {
        if (const QString fehler = EigenesNetz::betrete(); !fehler.isEmpty()) {
            std::fprintf(stderr, "Eigenes Netz: %s\n", qPrintable(fehler));
            return 1;
        }
    }
    TestUmgebung::richteEin();
    // A platform set from outside wins. QApplication reads the variable while it is built, so this
    // comes before it.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new ProzesshakenWaechter);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
