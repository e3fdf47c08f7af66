// Where the status panel opens, and how a second start reaches the running program.
#include "Vokami/Koordinator/Trayicon.h"
#include "Vokami/Koordinator/InstanzRuf.h"

#include <QLocalSocket>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

TEST(Trayicon, PanelPosition) {
    const QRect schirm(0, 0, 1280, 800);
    const QSize panel(300, 400);
    struct Fall {
        const char* name;
        QRect symbol;
        QPoint zeiger;
        QPoint erwartet;
    };
    const Fall faelle[] = {
        {"oben: unter dem symbol zentriert", {600, 0, 24, 24}, {}, {461, 24}},
        {"unten: darueber", {600, 776, 24, 24}, {}, {461, 376}},
        {"am rechten rand: im bildschirm", {1260, 0, 20, 24}, {}, {980, 24}},
        {"ohne symbolort: am zeiger", {}, {100, 50}, {0, 50}},
        {"ohne symbolort, zeiger unten", {}, {700, 790}, {550, 390}},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        EXPECT_EQ(Trayicon::panelPosition(f.symbol, panel, schirm, f.zeiger), f.erwartet);
    }
}

TEST(InstanzRuf, ZweiterStartOeffnetDasPanel) {
    QTemporaryDir dir;
    const QString pfad = dir.filePath(QStringLiteral("ruf"));
    EXPECT_FALSE(InstanzRuf::rufe(pfad)); // nothing listens

    InstanzRuf ruf(pfad);
    int gerufen = 0;
    ruf.beiRuf = [&] { ++gerufen; };
    ASSERT_TRUE(ruf.lausche());
    // rufe() blocks, so the listener's side runs from a second thread's view: a client
    // in this thread with the event loop turning.
    QLocalSocket s;
    s.connectToServer(pfad);
    ASSERT_TRUE(s.waitForConnected(1000));
    s.write("zeigePanel\n");
    s.flush();
    EXPECT_TRUE(QTest::qWaitFor([&] { return gerufen == 1; }, 3000));

    // Anything else is ignored.
    QLocalSocket fremd;
    fremd.connectToServer(pfad);
    ASSERT_TRUE(fremd.waitForConnected(1000));
    fremd.write("rm -rf /\n");
    fremd.flush();
    QTest::qWait(200);
    EXPECT_EQ(gerufen, 1);

    // A socket a crashed run left behind is taken over.
    InstanzRuf zweiter(pfad);
    EXPECT_TRUE(zweiter.lausche());
}
