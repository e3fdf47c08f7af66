#include "Hilfen/AufgabeWarten.h"
#include "Plattform/Atspi/AtspiBarrierefreiheit.h"

#include <gtest/gtest.h>

#include <chrono>

using namespace std::chrono_literals;

namespace {
template <typename T> QCoro::Task<std::optional<T>> warte(Zusage<T> z) {
    co_return co_await z.warte(5000ms);
}
} // namespace

// The session has no bus (a bare X session, a broken login): the program starts, and every
// read answers "nothing" instead of aborting inside libatspi.
TEST(AtspiOhneBus, LesenAntwortetLeer) {
    AtspiBarrierefreiheit ax;
    const auto fokus = warteAufAufgabe(warte(ax.fokus(0)));
    ASSERT_TRUE(fokus.has_value());
    ASSERT_TRUE(fokus->has_value());
    EXPECT_FALSE(fokus->value().has_value());
    const auto seite = warteAufAufgabe(warte(ax.dokumenttext(0)));
    ASSERT_TRUE(seite && *seite);
    EXPECT_FALSE((*seite)->fehler.isEmpty());
    EXPECT_TRUE((*seite)->text.isEmpty());
    const auto an = warteAufAufgabe(warte(ax.aktiviere()));
    ASSERT_TRUE(an && *an);
    EXPECT_FALSE(**an);
}
