/*
 * Checks the achievement catalogue and the rules that turn statistics into achievements. Counters
 * come as a StatistikRoh of words, saved seconds, streak and dictations; comparing an old and a
 * new one yields the catalogue entries whose threshold lies between them. Special achievements
 * share the catalogue but are not reached through counters and are looked up by id. Several tests
 * address entries by position, so inserting or moving one shifts the indexes used here.
 */
#include "VokamiCore/Statistik/Erfolge.h"

#include <QSet>

#include <gtest/gtest.h>

namespace {
// Keeps the catalogue's order, so comparisons with this list check the sequence as well as the
// content.
QStringList katalogIds(const QList<Erfolg>& erfolge) {
    QStringList l;
    for (const Erfolg& e : erfolge)
        l << e.id;
    return l;
}
} // namespace

TEST(Erfolge, Katalog) {
    const auto& k = Erfolge::katalog();
    EXPECT_EQ(
        katalogIds(k),
        (QStringList{"woerter_100",     "woerter_1k",    "woerter_10k",    "woerter_50k",
                     "woerter_100k",    "zeit_10",       "zeit_60",        "zeit_600",
                     "zeit_3000",       "streak_3",      "streak_7",       "streak_30",
                     "streak_100",      "diktate_1",     "diktate_50",     "diktate_500",
                     "diktate_5000",    "spz_nachteule", "spz_wortschatz", "spz_selbstkorrigierer",
                     "spz_grenzgaenger"}));
    QSet<QString> icons;
    for (const Erfolg& e : k)
        icons.insert(e.icon);
    // The set drops repeats: the 21 entries share 15 different icons.
    EXPECT_EQ(icons.size(), 15);
    EXPECT_EQ(k[8], (Erfolg{Erfolg::Metrik::zeit, 3000, "zeit_3000", "erf.zeitLord", "pokal"}));
    EXPECT_EQ(k[18].schwelle, 10);
    // Each call must return the same object, so references to entries, such as those held by the
    // tests below, do not point into a temporary copy.
    EXPECT_EQ(&Erfolge::katalog(), &k);
}

TEST(Erfolge, MetrikRohwerte) {
    using M = Erfolg::Metrik;
    for (const auto& [m, roh] :
         std::initializer_list<std::pair<M, const char*>>{{M::woerter, "woerter"},
                                                          {M::zeit, "zeit"},
                                                          {M::streak, "streak"},
                                                          {M::diktate, "diktate"},
                                                          {M::spezial, "spezial"}}) {
        EXPECT_EQ(Erfolg::rohwert(m), roh);
        EXPECT_EQ(Erfolg::metrikAus(roh), m);
    }
    // The way back from text is exact: a capital letter or an empty text gives no metric.
    EXPECT_FALSE(Erfolg::metrikAus("Woerter"));
    EXPECT_FALSE(Erfolg::metrikAus(""));
}

// Each counter achievement is yielded exactly when its own threshold is crossed.
TEST(Erfolge, JedeSchwelleGenauEinmal) {
    for (const Erfolg& e : Erfolge::katalog()) {
        SCOPED_TRACE(e.id.toStdString());
        // One snapshot lies just below the threshold and one exactly on it, with all other
        // counters at zero, so a single metric crosses.
        StatistikRoh knapp, erreicht;
        switch (e.metrik) {
        case Erfolg::Metrik::woerter:
            knapp.woerter = e.schwelle - 1, erreicht.woerter = e.schwelle;
            break;
        case Erfolg::Metrik::zeit:
            // Time thresholds are in minutes but the counter is in seconds. For 10 minutes that is
            // 600 s against 599.5 s, which still counts as 9 whole minutes.
            knapp.sekGespart = e.schwelle * 60.0 - 0.5, erreicht.sekGespart = e.schwelle * 60.0;
            break;
        case Erfolg::Metrik::streak:
            knapp.streak = e.schwelle - 1, erreicht.streak = e.schwelle;
            break;
        case Erfolg::Metrik::diktate:
            knapp.diktate = e.schwelle - 1, erreicht.diktate = e.schwelle;
            break;
        case Erfolg::Metrik::spezial:
            // Every counter goes far past the highest threshold in the catalogue, and a special
            // achievement must still not be reached.
            knapp = {}, erreicht = {1000000, 1e9, 1000, 100000};
            break;
        }
        const bool zaehler = e.metrik != Erfolg::Metrik::spezial;
        EXPECT_EQ(katalogIds(Erfolge::neuErreicht(knapp, erreicht)).contains(e.id), zaehler);
        if (zaehler) {
            // Lower steps of the same metric were already passed: going from 999 to 1000 words
            // yields woerter_1k but not woerter_100 again.
            EXPECT_EQ(Erfolge::neuErreicht(knapp, erreicht).size(), 1);
            EXPECT_FALSE(Erfolge::erreicht(e, knapp));
        }
        EXPECT_EQ(Erfolge::erreicht(e, erreicht), zaehler);
        EXPECT_TRUE(Erfolge::neuErreicht(erreicht, erreicht).isEmpty());
        EXPECT_TRUE(Erfolge::neuErreicht(erreicht, knapp).isEmpty()); // going down
    }
}

TEST(Erfolge, NeuErreicht) {
    struct Fall {
        const char* name;
        StatistikRoh alt, neu;
        QStringList erwartet;
    };
    // A jump yields every step it passes, in catalogue order. Only the two snapshots count, with
    // no memory of earlier unlocks, so a streak that fell and climbs back to 7 yields streak_7
    // once more.
    const Fall faelle[] = {
        {"99 auf 100 Wörter", {99, 0, 0, 0}, {100, 0, 0, 0}, {"woerter_100"}},
        {"100 auf 150 Wörter", {100, 0, 0, 0}, {150, 0, 0, 0}, {}},
        {"0 auf 1000 Wörter", {0, 0, 0, 0}, {1000, 0, 0, 0}, {"woerter_100", "woerter_1k"}},
        {"599 s sind 9 Minuten", {0, 0, 0, 0}, {0, 599, 0, 0}, {}},
        {"600 s", {0, 599, 0, 0}, {0, 600, 0, 0}, {"zeit_10"}},
        {"Streak fällt", {0, 0, 7, 0}, {0, 0, 1, 0}, {}},
        {"Streak steigt wieder", {0, 0, 6, 0}, {0, 0, 7, 0}, {"streak_7"}},
        {"alles auf einmal",
         {99, 599, 2, 0},
         {100, 600, 3, 1},
         {"woerter_100", "zeit_10", "streak_3", "diktate_1"}},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        EXPECT_EQ(katalogIds(Erfolge::neuErreicht(f.alt, f.neu)), f.erwartet);
    }
}

TEST(Erfolge, WertUndFortschritt) {
    const auto& k = Erfolge::katalog();
    const Erfolg& tausend = k[1];
    // Progress is value over threshold, 250 / 1000 = 0.25, held between 0 and 1 for larger or
    // negative counters.
    EXPECT_DOUBLE_EQ(Erfolge::fortschritt(tausend, {250, 0, 0, 0}), 0.25);
    EXPECT_DOUBLE_EQ(Erfolge::fortschritt(tausend, {5000, 0, 0, 0}), 1.0);
    EXPECT_DOUBLE_EQ(Erfolge::fortschritt(tausend, {-5, 0, 0, 0}), 0.0);
    EXPECT_DOUBLE_EQ(Erfolge::fortschritt(k[17], {5000, 1e6, 500, 5000}), 0.0);
    // A threshold of zero counts as complete, where a plain division would be 0 / 0.
    EXPECT_DOUBLE_EQ(Erfolge::fortschritt(Erfolg{Erfolg::Metrik::woerter, 0, "", "", ""}, {}), 1.0);
    // Minutes are cut off, not rounded: 119.9 s are 1.998 minutes and count as 1.
    EXPECT_EQ(Erfolge::wert(Erfolg::Metrik::zeit, {0, 119.9, 0, 0}), 1);
    EXPECT_EQ(Erfolge::wert(Erfolg::Metrik::spezial, {5, 500, 5, 5}), 0);
    EXPECT_FALSE(Erfolge::erreicht(k[17], {5000, 1e6, 500, 5000}));
}

TEST(Erfolge, SpezialNachId) {
    ASSERT_TRUE(Erfolge::spezial("spz_nachteule"));
    EXPECT_EQ(*Erfolge::spezial("spz_nachteule"), Erfolge::katalog()[17]);
    EXPECT_EQ(Erfolge::spezial("spz_grenzgaenger")->icon, "globus");
    // The lookup covers special entries alone; the id of a counter achievement is as unknown to it
    // as an invented one.
    EXPECT_FALSE(Erfolge::spezial("woerter_100"));
    EXPECT_FALSE(Erfolge::spezial("spz_unbekannt"));
    EXPECT_FALSE(Erfolge::spezial(""));
}

TEST(Erfolge, IstUebersetzung) {
    // Filler for testing how far into the text a keyword is looked for: it must end by character
    // 45.
    const QString vierzig = QString(40, u'x');
    // One visible character made of three emoji and two joiners, 8 UTF-16 units. With 43 of them
    // the keyword ends at character 45 and counts, with 44 at 46 and does not; counting code units
    // would reject both.
    const QString familie = QStringLiteral("👨‍👩‍👧");
    struct Fall {
        QString text;
        bool erwartet;
    };
    const Fall faelle[] = {
        {"Übersetze das ins Englische", true},
        {"ÜBERSETZUNG bitte", true},
        {"U\u0308bersetze das", true}, // decomposed umlaut
        {"TRANSLATE this to German", true},
        {"Traduce esto al inglés", true},
        {"Traduis ça en anglais", true},
        {"これを英語に翻訳して", true},
        {"把这段翻译成英文", true},
        {"Bitte einfach so lassen", false},
        {"", false},
        {vierzig + "翻訳", true},      // ends at character 42
        {vierzig + "xxxx翻訳", false}, // ends at character 46
        {vierzig + "trans" + "late", false},
        {familie.repeated(43) + "翻訳", true}, // characters are graphemes
        {familie.repeated(44) + "翻訳", false},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.text.toStdString());
        EXPECT_EQ(Erfolge::istUebersetzung(f.text), f.erwartet);
    }
}
