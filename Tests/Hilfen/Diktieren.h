#pragma once

#include "Hilfen/PulseSitzung.h"
#include "Hilfen/VokamiProzess.h"
#include "Hilfen/Warten.h"
#include "Hilfen/XTastatur.h"

#include <QString>

#include <gtest/gtest.h>

// How long one dictation's steps may take, and how long the key stays held after the
// speech has played.
struct DiktatFristen {
    int startMs;
    int wiedergabeMs;
    int nachlaufMs = 0;
};

// One dictation as a user gives it to the real program: left Control held while the
// microphone hears `gesprochen` (spoken into a file in `ordner`), then let go. The speech
// plays only once the program's log says the recording started.
inline void diktiere(XTastatur& tastatur, PulseSitzung& pulse, const VokamiProzess& vokami,
                     const QString& gesprochen, const QString& ordner, DiktatFristen fristen) {
    const QString wav = PulseSitzung::sprachWAV(gesprochen, ordner);
    ASSERT_FALSE(wav.isEmpty());
    const int strg = tastatur.keycode("Control_L");
    const auto gestartet = [&] {
        return vokami.logText().count(QStringLiteral("Aufnahme gestartet"));
    };
    const qsizetype vorher = gestartet();
    tastatur.druecke(strg);
    ASSERT_TRUE(warteBis([&] { return gestartet() > vorher; }, fristen.startMs))
        << vokami.logText().toStdString();
    pulse.spieleAb(wav);
    ASSERT_TRUE(pulse.warteAufWiedergabe(fristen.wiedergabeMs));
    if (fristen.nachlaufMs > 0) warteBis([] { return false; }, fristen.nachlaufMs);
    tastatur.lasse(strg);
}
