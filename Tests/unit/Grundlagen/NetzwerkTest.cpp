#include "VokamiCore/Grundlagen/Netzwerk.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <thread>

using R = QNetworkInformation::Reachability;

TEST(Netzwerk, OnlineBisZurErstenMeldungUndDannWieGemeldet) {
    Netzwerk n;
    EXPECT_TRUE(n.istOnline());
    n.melde(R::Disconnected);
    EXPECT_FALSE(n.istOnline());
    n.melde(R::Online);
    EXPECT_TRUE(n.istOnline());
}

// Only a lost network blocks a recording; what the monitor cannot confirm may still work.
TEST(Netzwerk, NurGetrenntIstOffline) {
    const struct {
        R meldung;
        bool online;
    } faelle[] = {{R::Unknown, true},
                  {R::Disconnected, false},
                  {R::Local, true},
                  {R::Site, true},
                  {R::Online, true}};
    for (const auto& f : faelle) {
        Netzwerk n;
        n.melde(R::Disconnected);
        n.melde(f.meldung);
        EXPECT_EQ(n.istOnline(), f.online) << int(f.meldung);
    }
}

TEST(Netzwerk, GeteiltIstEineInstanzAuchAusAnderenFaeden) {
    Netzwerk* aus = nullptr;
    std::thread t([&] { aus = &Netzwerk::geteilt(); });
    t.join();
    EXPECT_EQ(aus, &Netzwerk::geteilt());
    EXPECT_EQ(Netzwerk::geteilt().thread(), QCoreApplication::instance()->thread());
    Netzwerk::geteilt().starte();
}
