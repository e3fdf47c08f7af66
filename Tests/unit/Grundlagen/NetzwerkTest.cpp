/*
 * Checks the online state that reachability reports drive. A fresh object counts as online, each
 * report replaces the state before it, and the shared instance belongs to the main thread even
 * when another thread asks for it.
 */
#include "VokamiCore/Grundlagen/Netzwerk.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <thread>

using Erreichbar = QNetworkInformation::Reachability;

TEST(Netzwerk, OnlineBisZurErstenMeldungUndDannWieGemeldet) {
    Netzwerk n;
    EXPECT_TRUE(n.istOnline());
    n.melde(Erreichbar::Disconnected);
    EXPECT_FALSE(n.istOnline());
    n.melde(Erreichbar::Online);
    EXPECT_TRUE(n.istOnline());
}

// Only a lost network blocks a recording; what the monitor cannot confirm may still work.
TEST(Netzwerk, NurGetrenntIstOffline) {
    const struct {
        Erreichbar meldung;
        bool online;
    } faelle[] = {{Erreichbar::Unknown, true},
                  {Erreichbar::Disconnected, false},
                  {Erreichbar::Local, true},
                  {Erreichbar::Site, true},
                  {Erreichbar::Online, true}};
    for (const auto& f : faelle) {
        Netzwerk n;
        // Going offline first makes sure that a true result comes from the second report and not
        // from the initial online state.
        n.melde(Erreichbar::Disconnected);
        n.melde(f.meldung);
        EXPECT_EQ(n.istOnline(), f.online) << int(f.meldung);
    }
}

TEST(Netzwerk, GeteiltIstEineInstanzAuchAusAnderenFaeden) {
    Netzwerk* aus = nullptr;
    std::thread t([&] { aus = &Netzwerk::geteilt(); });
    // Only after the join is the pointer written by the other thread visible here without a data
    // race.
    t.join();
    EXPECT_EQ(aus, &Netzwerk::geteilt());
    EXPECT_EQ(Netzwerk::geteilt().thread(), QCoreApplication::instance()->thread());
    Netzwerk::geteilt().starte();
}
