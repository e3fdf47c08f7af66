#pragma once

#include "Gegenstellen/BackendGegenstelle.h"
#include "Hilfen/PulseSitzung.h"
#include "Hilfen/QtSenkeProzess.h"
#include "Hilfen/VokamiProzess.h"
#include "Hilfen/XTastatur.h"
#include "Hilfen/XvfbSitzung.h"

#include <QJsonObject>
#include <QSize>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

// The real program for the idle benchmarks: a private X server with openbox, a private
// sound server speaking espeak-ng speech into the microphone, the loopback backend, and a
// Qt line edit that receives each dictation. miss() takes CPU and the main thread's
// wake-ups while the program is left alone. VOKAMI_PROGRAMM names another build of the
// program to measure instead.
struct LeerlaufUmgebung {
    XvfbSitzung x{{.fensterManager = true}};
    PulseSitzung pulse;
    BackendGegenstelle backend;
    QTemporaryDir ordner;
    VokamiProzess vokami{ordner.path()};
    std::unique_ptr<QtSenkeProzess> senke;
    XTastatur tastatur;
    QString wav;
    int diktate = 0;

    static constexpr int messMs = 10000;

    // `mehr`: settings on top of the loopback backend, German, no sounds, no start delay.
    explicit LeerlaufUmgebung(const QJsonObject& mehr = {});
    bool bereit() const;

    // One dictation with left Control held, until the line edit shows the cleaned text.
    bool diktiere();

    // Voluntary context switches of the program's main thread: each is one sleep after a
    // wake-up.
    static qint64 weckungen(qint64 pid);
    // CPU and wake-ups over `ms`, into the state's counters.
    void miss(benchmark::State& state, int ms = messMs);
    // Closes the program's windows of that size through the window manager.
    void schliesse(QSize groesse);
};
