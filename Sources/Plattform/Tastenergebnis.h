#pragma once

#include <QString>

#include <QtGlobal>

// What became of one injector job.
struct Tastenergebnis {
    bool ausgefuehrt = false;
    quint64 fenster = 0; // the active window the keys went to (0: unknown)
    QString grund;       // why it was not carried out
};
