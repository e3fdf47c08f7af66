#include "Hilfen/ProzesshakenWaechter.h"
#include "TestUmgebung.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    TestUmgebung::richteEin();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new ProzesshakenWaechter);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
