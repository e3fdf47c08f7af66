#pragma once

#include "Gegenstellen/BackendGegenstelle.h"
#include "Hilfen/DbusSitzung.h"
#include "Hilfen/GtkSenkeProzess.h"
#include "Hilfen/PulseSitzung.h"
#include "Hilfen/VokamiProzess.h"
#include "Hilfen/Warten.h"
#include "Hilfen/XTastatur.h"
#include "Hilfen/XvfbSitzung.h"

#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

// The real program in a desktop session as a user has one: an X server with openbox, a
// session bus with an accessibility bus (started when the test says so), PulseAudio
// speaking espeak-ng speech into the microphone, and the loopback backend, whose
// recogniser answers each recording with `transkript`. Windows of other applications
// live on the same session bus.
class ProgrammSitzung : public ::testing::Test {
protected:
    XvfbSitzung x{{.fensterManager = true}};
    PulseSitzung pulse;
    DbusSitzung bus;
    BackendGegenstelle backend;
    QTemporaryDir xdg;
    VokamiProzess vokami{xdg.path()};
    QString transkript; // what the recogniser "heard"

    void SetUp() override {
        ASSERT_TRUE(x.laeuft());
        ASSERT_TRUE(pulse.laeuft());
        ASSERT_TRUE(bus.laeuft());
        ASSERT_TRUE(xdg.isValid());
        backend.beiRahmen = [this](WsVerbindung* ws, const WsRahmen& r) {
            if (r.art == WsRahmen::Art::text && r.text() == QStringLiteral("END"))
                BackendGegenstelle::sendeJson(ws, QJsonObject{{"final", transkript}});
        };
        vokami.nutzeBus(bus.adresse());
    }

    // Whatever step failed: a crash or a sanitizer report is named.
    void TearDown() override { EXPECT_EQ(vokami.befund().toStdString(), ""); }

    QString logText() const { return vokami.logText(); }

    // The settings file: the loopback backend, German, no sounds, plus `mehr`.
    void schreibeEinstellungen(const QJsonObject& mehr = {}) {
        QJsonObject o{
            {"proxyURL", QJsonObject{{"s", backend.proxyURL()}}},
            {"sprache", QJsonObject{{"s", "de"}}},
            {"soundAktiv", QJsonObject{{"b", false}}},
            {"startVerzoegerungAktiv", QJsonObject{{"b", false}}},
        };
        for (auto it = mehr.begin(); it != mehr.end(); ++it)
            o.insert(it.key(), it.value());
        ASSERT_TRUE(vokami.schreibeEinstellungen(o));
    }

    void starteVokami(QProcessEnvironment umgebung = {}) {
        QProcessEnvironment u = pulse.umgebung();
        u.insert(umgebung);
        ASSERT_TRUE(vokami.starte(u, x.display())) << logText().toStdString();
    }

    // A GTK text view on this session's buses.
    std::unique_ptr<GtkSenkeProzess> gtkSenke(GtkSenkeProzess::Version version,
                                              const QString& klasse = QStringLiteral("Notizen")) {
        return std::make_unique<GtkSenkeProzess>(version, klasse, bus.umgebung());
    }

    // Holds the key (a keysym name) while the microphone hears `gesprochen`, then lets go;
    // `transkript` is what the recogniser answers.
    void sprich(XTastatur& tastatur, const char* taste, const QString& gesprochen) {
        const QString wav = PulseSitzung::sprachWAV(gesprochen, xdg.path());
        ASSERT_FALSE(wav.isEmpty());
        const int code = tastatur.keycode(taste);
        const auto gestartet = [&] {
            return logText().count(QStringLiteral("Aufnahme gestartet"));
        };
        const qsizetype vorher = gestartet();
        tastatur.druecke(code);
        ASSERT_TRUE(warteBis([&] { return gestartet() > vorher; }, 10000))
            << logText().toStdString();
        pulse.spieleAb(wav);
        ASSERT_TRUE(pulse.warteAufWiedergabe(20000));
        warteBis([] { return false; }, 300);
        tastatur.lasse(code);
    }

    // The program still runs and has reported nothing; then it quits cleanly with 0.
    void pruefeGesund() {
        EXPECT_EQ(vokami.befund().toStdString(), "") << logText().toStdString();
        ASSERT_NE(vokami.pid(), 0) << "Programm läuft nicht mehr\n" << logText().toStdString();
    }
    void beendeSauber() {
        pruefeGesund();
        if (HasFatalFailure()) return;
        const std::optional<int> status = vokami.stoppe();
        ASSERT_TRUE(status.has_value()) << logText().toStdString();
        EXPECT_EQ(*status, 0) << logText().toStdString();
        EXPECT_EQ(vokami.befund().toStdString(), "");
    }
};
