// A window's fade follows the clock, but when frames come late it still shows its steps on
// the way, and only the fade that completes runs its follow-up.
#include "Vokami/Malen/Fensterblende.h"
#include "Hilfen/Warten.h"

#include <QDeadlineTimer>
#include <QEasingCurve>
#include <QThread>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Runs the event loop until the fade is done, each turn (a frame) taking `bildMs` of work,
// and collects the window's opacities as the frames saw them.
QList<double> verfolge(QWidget& w, const bool& fertig, int bildMs) {
    QList<double> werte;
    QDeadlineTimer frist(30000);
    while (!fertig && !frist.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        if (werte.isEmpty() || werte.last() != w.windowOpacity()) werte.append(w.windowOpacity());
        QThread::msleep(unsigned(bildMs));
    }
    return werte;
}

std::string blendenText(const QList<double>& werte) {
    QStringList teile;
    for (const double w : werte)
        teile << QString::number(w, 'f', 3);
    return teile.join(u' ').toStdString();
}

} // namespace

TEST(Fensterblende, LangsameBilderZeigenZwischenstufen) {
    struct Fall {
        const char* name;
        int bildMs; // work per frame
    };
    // A frame quicker than the fade's step, and frames each slower than the whole fade.
    constexpr Fall faelle[] = {{"flott", 1}, {"langsam", 200}};
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        QWidget w;
        w.setWindowOpacity(1.0);
        Fensterblende blende(w);
        bool fertig = false;
        blende.starte(0.0, 100, QEasingCurve(QEasingCurve::InOutCubic), [&] { fertig = true; });
        const QList<double> werte = verfolge(w, fertig, f.bildMs);
        ASSERT_TRUE(fertig);
        EXPECT_EQ(w.windowOpacity(), 0.0);
        QList<double> zwischen;
        for (const double d : werte)
            if (d > 0 && d < 1) zwischen.append(d);
        EXPECT_GE(zwischen.size(), 3) << blendenText(werte);
        EXPECT_TRUE(std::is_sorted(werte.rbegin(), werte.rend())) << blendenText(werte);
    }
}

TEST(Fensterblende, NurDieVollendeteBlendeRuftZurueck) {
    QWidget w;
    w.setWindowOpacity(0.0);
    Fensterblende blende(w);
    int ersteFertig = 0;
    int zweiteFertig = 0;
    blende.starte(1.0, 10000, QEasingCurve(QEasingCurve::Linear), [&] { ++ersteFertig; });
    ASSERT_TRUE(warteBis([&] { return w.windowOpacity() > 0; }));
    // Replaced mid-way: it goes on from where it stands.
    const double stand = w.windowOpacity();
    blende.starte(0.0, 50, QEasingCurve(QEasingCurve::Linear), [&] { ++zweiteFertig; });
    EXPECT_TRUE(warteBis([&] { return zweiteFertig == 1; }));
    EXPECT_EQ(w.windowOpacity(), 0.0);
    EXPECT_LE(stand, 0.5);
    // At once: the follow-up runs before starte returns.
    blende.starte(1.0, 0, QEasingCurve(QEasingCurve::Linear), [&] { ++zweiteFertig; });
    EXPECT_EQ(zweiteFertig, 2);
    EXPECT_EQ(w.windowOpacity(), 1.0);
    warteBis([] { return false; }, 100);
    EXPECT_EQ(ersteFertig, 0);
    EXPECT_EQ(zweiteFertig, 2);
}
