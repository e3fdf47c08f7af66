#include "VokamiCore/Grundlagen/Zusage.h"

#include "Hilfen/Warten.h"

#include <QCoro/QCoroTask>
#include <QTimer>

#include <gtest/gtest.h>

#include <thread>

using namespace std::chrono_literals;

namespace {
QCoro::Task<> warteAuf(Zusage<QString> z, std::chrono::milliseconds frist,
                       std::optional<std::optional<QString>>* ergebnis) {
    *ergebnis = co_await z.warte(frist);
}
} // namespace

TEST(Zusage, ErfuellungAusAnderemFadenWecktAufDemHauptfaden) {
    Zusage<QString> z;
    std::optional<std::optional<QString>> ergebnis;
    warteAuf(z, 5000ms, &ergebnis);
    EXPECT_FALSE(ergebnis);
    std::thread t([z] { z.erfuelle("final"); });
    t.join();
    EXPECT_FALSE(ergebnis); // never resumed inside erfuelle()
    ASSERT_TRUE(warteBis([&] { return ergebnis.has_value(); }));
    EXPECT_EQ(*ergebnis, QString("final"));
    EXPECT_FALSE(z.erfuelle("spaeter")); // only the first counts
}

TEST(Zusage, FristAbgelaufenGibtNichts) {
    Zusage<QString> z;
    std::optional<std::optional<QString>> ergebnis;
    warteAuf(z, 20ms, &ergebnis);
    ASSERT_TRUE(warteBis([&] { return ergebnis.has_value(); }));
    EXPECT_EQ(*ergebnis, std::nullopt);
    z.erfuelle("zu spaet"); // the timed-out waiter is not resumed twice
    QCoreApplication::processEvents();
}

TEST(Zusage, SchonErfuelltKehrtSofortZurueck) {
    Zusage<QString> z;
    z.erfuelle("da");
    std::optional<std::optional<QString>> ergebnis;
    warteAuf(z, 10ms, &ergebnis);
    ASSERT_TRUE(ergebnis);
    EXPECT_EQ(*ergebnis, QString("da"));
}

// A wait fulfilled in time takes its deadline with it: no timer is left to wake the idle
// program when the deadline would have come.
TEST(Zusage, ErfuellteFristHinterlaesstKeinenTimer) {
    const auto timer = [] { return QCoreApplication::instance()->findChildren<QTimer*>().size(); };
    const auto vorher = timer();
    Zusage<QString> z;
    std::optional<std::optional<QString>> ergebnis;
    warteAuf(z, 60000ms, &ergebnis);
    EXPECT_EQ(timer(), vorher + 1);
    z.erfuelle("da");
    ASSERT_TRUE(warteBis([&] { return ergebnis.has_value(); }));
    EXPECT_EQ(*ergebnis, QString("da"));
    EXPECT_EQ(timer(), vorher);
}
