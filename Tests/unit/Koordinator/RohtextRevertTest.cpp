#include "Vokami/Koordinator/RohtextRevert.h"
#include "Fakes/FakeEinfueger.h"
#include "Fakes/FakePlaner.h"
#include "Hilfen/Warten.h"

#include <gtest/gtest.h>

namespace {

// The revert over a recording insertion fake, with the fake planer's clock as its clock.
struct RevertStand {
    FakeEinfueger einfueger;
    FakePlaner planer;
    qint64 versatz = 0;
    int gelungen = 0;
    RohtextRevert r{&einfueger, &planer, [this] { return planer.jetzt() + versatz; },
                    [this] { ++gelungen; }};

    // Waits for the asynchronous parts; the fake answers at once.
    QStringList nachDerPause() {
        warteBis([] { return false; }, 30);
        planer.vorspulen(RohtextRevert::pauseMs);
        warteBis([] { return false; }, 30);
        return einfueger.ereignisse;
    }
};

} // namespace

TEST(RohtextRevert, FensterUndWasZurueckkommt) {
    struct Fall {
        const char* name;
        int getippt;
        qint64 nachMs;
        quint64 fokus;
        bool gestartet;
        QStringList erwartet;
    };
    const QString roh = QStringLiteral("eins zwei drei vier");
    const QString paste = QStringLiteral("paste:") + roh;
    const std::vector<Fall> faelle = {
        {"eingefügt, nach 3 s", 0, 3000, 7, true, {QStringLiteral("cmdz"), paste}},
        {"getippt", 14, 3000, 7, true, {QStringLiteral("loesche:14"), paste}},
        {"genau am Ende des Fensters", 0, 10000, 7, true, {QStringLiteral("cmdz"), paste}},
        {"knapp danach", 0, 10001, 7, false, {}},
        {"Uhr zurückgestellt", 0, -1, 7, false, {}},
        {"Fokus gewechselt", 0, 1000, 99, true, {}},
        {"getippt, Fokus gewechselt", 14, 1000, 99, true, {}},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        RevertStand u;
        u.r.merke(roh, f.getippt, 7);
        u.versatz = f.nachMs;
        u.einfueger.fokus = f.fokus;
        EXPECT_EQ(u.r.revertiere(), f.gestartet);
        // The raw text waits for the pause after the removal.
        warteBis([] { return false; }, 30);
        u.planer.vorspulen(RohtextRevert::pauseMs - 1);
        EXPECT_EQ(u.einfueger.ereignisse, f.erwartet.mid(0, 1));
        u.planer.vorspulen(1);
        ASSERT_TRUE(warteBis([&] { return u.einfueger.ereignisse.size() >= f.erwartet.size(); }));
        EXPECT_EQ(u.einfueger.ereignisse, f.erwartet);
        EXPECT_EQ(u.gelungen, f.erwartet.isEmpty() ? 0 : 1);
        // An insertion is reverted once, whether it went through or was refused.
        if (f.gestartet) {
            EXPECT_FALSE(u.r.revertiere());
        }
    }
}

TEST(RohtextRevert, NurDieLetzteEinfuegungZaehlt) {
    RevertStand u;
    EXPECT_FALSE(u.r.revertiere()); // nothing went in yet
    u.r.merke(QStringLiteral("erstes Diktat"), 0, 7);
    u.planer.vorspulen(6000);
    u.r.merke(QStringLiteral("zweites"), 3, 7);
    // Twelve seconds after the first, six after the second: the window counts from the last.
    u.planer.vorspulen(6000);
    EXPECT_TRUE(u.r.revertiere());
    EXPECT_EQ(u.nachDerPause(),
              QStringList({QStringLiteral("loesche:3"), QStringLiteral("paste:zweites")}));
}
