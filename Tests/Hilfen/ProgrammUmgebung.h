#pragma once

#include "Gegenstellen/BackendGegenstelle.h"
#include "Hilfen/PulseSitzung.h"
#include "Hilfen/VokamiProzess.h"
#include "Hilfen/XvfbSitzung.h"

#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>

// The real program on a desktop of its own: Xvfb with a window manager, a private
// PulseAudio, the loopback backend and private folders for the program's files. A test
// starts the program with its settings and stops it itself; what is left stops in the
// destructors.
class ProgrammUmgebung : public ::testing::Test {
protected:
    XvfbSitzung x{{.fensterManager = true}};
    PulseSitzung pulse;
    BackendGegenstelle backend;
    QTemporaryDir xdg;
    VokamiProzess vokami{xdg.path()};

    void SetUp() override {
        ASSERT_TRUE(x.laeuft());
        ASSERT_TRUE(pulse.laeuft());
        ASSERT_TRUE(xdg.isValid());
    }

    // Writes the settings file (`werte` and the loopback backend) and starts the program on
    // this desktop.
    void starte(QJsonObject werte) {
        werte.insert("proxyURL", QJsonObject{{"s", backend.proxyURL()}});
        ASSERT_TRUE(vokami.schreibeEinstellungen(werte));
        ASSERT_TRUE(vokami.starte(pulse.umgebung(), x.display())) << log();
    }

    std::string log() const { return vokami.logText().toStdString(); }
};
