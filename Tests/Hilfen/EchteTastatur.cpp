/*
 * Brings up the focused sink window and the XTest keyboard for each test, then lets tests send
 * chords and wait until the listener has worked through the resulting events.
 */
#include "Hilfen/EchteTastatur.h"

#include "Hilfen/Warten.h"
#include "Plattform/X11/X11Tastenlauscher.h"

#include <QCoreApplication>

#include <vector>

void EchteTastatur::SetUp() {
    ASSERT_TRUE(x.laeuft());
    senke = std::make_unique<XSenke>();
    ASSERT_TRUE(senke->bereit());
    tastatur = std::make_unique<XTastatur>();
}

void EchteTastatur::akkord(std::initializer_list<const char*> tasten) {
    std::vector<int> codes;
    for (auto t : tasten)
        codes.push_back(kc(t));
    for (int c : codes)
        tastatur->druecke(c);
    for (auto it = codes.rbegin(); it != codes.rend(); ++it)
        tastatur->lasse(*it);
}

bool EchteTastatur::bisVerarbeitet(const X11Tastenlauscher& lauscher, int ereignisse,
                                   const std::function<void()>& schritte) {
    // Read before the steps run, so events handled while they are still running count too.
    const quint64 start = lauscher.verarbeitet();
    schritte();
    const bool gesehen =
        warteBis([&] { return lauscher.verarbeitet() >= start + quint64(ereignisse); });
    // Delivers what the listener has queued for the main thread before the caller checks it.
    QCoreApplication::processEvents();
    return gesehen;
}
