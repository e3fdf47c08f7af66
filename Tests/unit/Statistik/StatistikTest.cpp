/*
 * Checks how dictated text turns into usage statistics: first the pure counting, time and streak
 * functions, then the store that applies them and persists the result, then the display texts. The
 * store tests mostly share one path: a fixture sets a fake clock, passes a text to the store, and
 * the test compares the returned achievements, the values in memory and the raw keys in the
 * in-memory settings. Calendar tests depend on the process time zone, so a Zeitzone object has to
 * be alive before any local date is built. The display role is covered separately, because it
 * reads the same keys but must leave them untouched.
 */
#include "VokamiCore/Statistik/Statistik.h"
#include "VokamiCore/Einstellungen/Speicher.h"
#include "VokamiCore/Grundlagen/JsonFelder.h"
#include "VokamiCore/Statistik/StatistikSpeicher.h"

#include "Hilfen/Zeitzone.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

// Builds the time in Qt::LocalTime and names no zone itself, so the result is Berlin time only
// while the caller's Zeitzone("Europe/Berlin") is in effect.
QDateTime berlin(int j, int m, int t, int h, int min) {
    return QDateTime(QDate(j, m, t), QTime(h, min), Qt::LocalTime);
}

QStringList erfolgIds(const QList<Erfolg>& erfolge) {
    QStringList l;
    for (const Erfolg& e : erfolge)
        l << e.id;
    return l;
}

// Joins n copies with single blanks, so the text counts as exactly n words; n = 0 gives an empty
// string.
QString woerter(int n) {
    QStringList w;
    for (int i = 0; i < n; ++i)
        w << QStringLiteral("wort");
    return w.join(u' ');
}

// A recording store over a fresh suite whose clock the test sets.
struct Messplatz {
    // Declared before store because members are initialised in declaration order and store is
    // constructed from this pointer. Tests also read the raw keys through it.
    std::shared_ptr<Speicher> speicher = Speicher::imSpeicher();
    StatistikSpeicher store{speicher, StatistikSpeicher::Rolle::erfassend};
    QDateTime jetzt;
    Messplatz() {
        // The lambda captures this and reads jetzt at each call, so later changes to jetzt take
        // effect without setting the clock again. A copied or moved Messplatz would keep a clock
        // pointing at the old object.
        store.setzeUhr([this] { return jetzt; });
    }
    // Moves the clock before recording, since the store takes the time of the result from it, and
    // returns the achievements newly reached by this one text.
    QList<Erfolg> erfasse(const QDateTime& wann, const QString& text, double sek = 0,
                          const std::optional<QString>& roh = std::nullopt) {
        jetzt = wann;
        return store.erfasse(text, sek, roh);
    }
};

} // namespace

// Only whitespace separates words, including Unicode line separators, no-break and ideographic
// spaces. Punctuation does not split ("Hallo,Welt!" is 1) but counts when it stands alone ("a - b"
// is 3), and Japanese without blanks is a single word.
TEST(Statistik, WoerterZaehlen) {
    struct Fall {
        QString text;
        qint64 woerter;
    };
    const Fall faelle[] = {
        {"", 0},
        {" \n\t\r\n ", 0},
        {"Hallo Welt", 2},
        {"Hallo,Welt!", 1},
        {"a - b", 3},
        {"\teins\r\nzwei\u0085drei\u2028vier\u2029fünf\vsechs\fsieben", 7},
        {"eins\u00A0zwei\u3000drei\u2003vier", 4},
        {"  führend und folgend  ", 3},
        {"日本語のテキスト", 1},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.text.toStdString());
        EXPECT_EQ(Statistik::woerterZaehlen(f.text), f.woerter);
    }
}

TEST(Statistik, ZeitGespart) {
    struct Fall {
        qint64 woerter;
        double sprechSek, wpm, erwartet;
    };
    // Saved time is the typing time minus the speaking time, never below zero: 40 words at 40 wpm
    // take 60 s, minus 20 s spoken leaves 40. Ten words take 15 s, so 30 s of speech gives 0, not
    // -15. A word count or typing speed of zero or less also gives 0.
    const Fall faelle[] = {
        {40, 20, 40, 40}, {10, 30, 40, 0}, {10, 15, 40, 0}, {0, 0, 40, 0},
        {-3, 0, 40, 0},   {10, 0, 0, 0},   {10, 0, -5, 0},  {1, 0.5, 60, 0.5},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(testing::Message() << f.woerter << " " << f.sprechSek << " " << f.wpm);
        EXPECT_DOUBLE_EQ(Statistik::zeitGespartSek(f.woerter, f.sprechSek, f.wpm), f.erwartet);
    }
}

// Days are calendar days of the local time zone, also across midnight and DST changes.
TEST(Statistik, StreakNachKalendertagen) {
    Zeitzone zone("Europe/Berlin");
    // Proves that the zone really applies before the table relies on it: UTC+2 in June and UTC+1
    // in December. ASSERT stops here, since without that the midnight and clock-change rows would
    // test nothing.
    ASSERT_EQ(berlin(2024, 6, 1, 23, 30).offsetFromUtc(), 7200);
    ASSERT_EQ(berlin(2024, 12, 1, 23, 30).offsetFromUtc(), 3600);
    struct Fall {
        const char* name;
        std::optional<QDateTime> letzter;
        QDateTime heute;
        qint64 streak, erwartet;
    };
    // The last two numbers are the streak before and the streak expected. The same day keeps it
    // but lifts 0 to 1, the following day adds one, and a gap, an earlier date or no previous
    // result restarts at 1. Only dates count: 00:01 to 23:59 of the next day is almost 48 hours
    // and still adds one.
    const Fall faelle[] = {
        {"erstes Ergebnis", std::nullopt, berlin(2024, 5, 1, 12, 0), 9, 1},
        {"gleicher Tag", berlin(2024, 5, 1, 0, 10), berlin(2024, 5, 1, 23, 50), 5, 5},
        {"gleicher Tag, Streak 0", berlin(2024, 5, 1, 8, 0), berlin(2024, 5, 1, 9, 0), 0, 1},
        {"über Mitternacht", berlin(2024, 5, 1, 23, 59), berlin(2024, 5, 2, 0, 1), 4, 5},
        {"fast zwei Tage", berlin(2024, 5, 1, 0, 1), berlin(2024, 5, 2, 23, 59), 4, 5},
        {"Tag ausgelassen", berlin(2024, 5, 1, 23, 59), berlin(2024, 5, 3, 0, 1), 4, 1},
        {"Uhr zurückgestellt", berlin(2024, 5, 2, 10, 0), berlin(2024, 5, 1, 10, 0), 4, 1},
        // Local midnight is 22:00 UTC in summer: one UTC day, two local days.
        {"lokal nicht UTC", berlin(2024, 6, 1, 23, 30), berlin(2024, 6, 2, 0, 30), 2, 3},
        {"lokal nicht UTC, gleicher Tag", berlin(2024, 6, 2, 0, 30), berlin(2024, 6, 2, 1, 30), 2,
         2},
        // 23 hours apart around the spring change, still the next day.
        {"Sommerzeit", berlin(2024, 3, 30, 23, 30), berlin(2024, 3, 31, 23, 30), 1, 2},
        {"Sommerzeit, früh", berlin(2024, 3, 30, 1, 0), berlin(2024, 3, 31, 0, 30), 1, 2},
        // 25 hours on the autumn day: the same day is still the same day.
        {"Winterzeit, gleicher Tag", berlin(2024, 10, 27, 0, 30), berlin(2024, 10, 27, 23, 59), 3,
         3},
        {"Winterzeit, nächster Tag", berlin(2024, 10, 26, 23, 30), berlin(2024, 10, 27, 23, 30), 3,
         4},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        EXPECT_EQ(Statistik::streakNach(f.letzter, f.heute, f.streak), f.erwartet);
        // The instant counts, not the form it is given in.
        const auto letzterUtc =
            f.letzter ? std::optional<QDateTime>(f.letzter->toUTC()) : std::nullopt;
        // The function has to convert to local time itself. Berlin 23:30 on 1 June and 00:30 on 2
        // June are 21:30 and 22:30 UTC of the same UTC day, so reading the date straight from the
        // UTC values would miss the new day.
        EXPECT_EQ(Statistik::streakNach(letzterUtc, f.heute.toUTC(), f.streak), f.erwartet);
    }
}

TEST(StatistikSpeicher, ErfasstWoerterZeitUndErgebnisse) {
    Zeitzone zone("Europe/Berlin");
    Messplatz m;
    QSignalSpy geaendert(&m.store, &StatistikSpeicher::werteGeaendert);

    const QDateTime mittag = berlin(2024, 5, 1, 12, 0);
    m.erfasse(mittag, woerter(40), 20);
    // The fields are words, seconds saved, streak days and results. 40 words in 20 s save 40 s,
    // which matches a typing speed of 40 wpm.
    EXPECT_EQ(m.store.werte(), (StatistikWerte{40, 40.0, 1, 1}));
    m.erfasse(mittag.addSecs(60), woerter(10), 30); // saves nothing, still counts
    EXPECT_EQ(m.store.werte(), (StatistikWerte{50, 40.0, 1, 2}));
    EXPECT_EQ(geaendert.count(), 2);

    EXPECT_EQ(m.speicher->ganzzahlObjekt("statWoerter"), 50);
    EXPECT_EQ(m.speicher->kommazahlObjekt("statSekundenGespart"), 40.0);
    EXPECT_EQ(m.speicher->ganzzahlObjekt("statStreakTage"), 1);
    EXPECT_EQ(m.speicher->ganzzahlObjekt("statDiktate"), 2);
    // The last day is stored as the full instant of the latest result, in seconds since 2001, not
    // as a date. The second call therefore moves it by 60 s although the day is the same.
    EXPECT_DOUBLE_EQ(*m.speicher->kommazahlObjekt("statLetzterTag"),
                     JsonFelder::sekundenSeit2001(mittag.addSecs(60)));
    EXPECT_EQ(StatistikSpeicher::lade(*m.speicher), m.store.werte());
}

TEST(StatistikSpeicher, OhneWoerterWirdNichtsErfasst) {
    Zeitzone zone("Europe/Berlin");
    Messplatz m;
    QSignalSpy geaendert(&m.store, &StatistikSpeicher::werteGeaendert);
    // Both 03:00 and the raw text "translate" would earn a special achievement if the text had
    // words; with blanks only, neither is granted.
    EXPECT_TRUE(
        m.erfasse(berlin(2024, 5, 1, 3, 0), " \n\t ", 2, QStringLiteral("translate")).isEmpty());
    // Not even zero values are written, so the settings stay without a single key.
    EXPECT_TRUE(m.speicher->schluessel().isEmpty());
    EXPECT_TRUE(m.store.spezialErreicht().isEmpty());
    EXPECT_EQ(geaendert.count(), 0);
}

TEST(StatistikSpeicher, StreakUeberTageUndZeitumstellung) {
    Zeitzone zone("Europe/Berlin");
    Messplatz m;
    struct Schritt {
        QDateTime wann;
        qint64 streak;
        QStringList neu;
    };
    // The rows run in order against one store, so each expected streak builds on the row before:
    // 31 March to 2 April skips a day and falls back to 1. An achievement appears only in the step
    // that first reaches it, which is why diktate_1 is missing from the second row.
    const Schritt schritte[] = {
        {berlin(2024, 3, 29, 23, 50), 1, {"diktate_1"}},
        {berlin(2024, 3, 29, 23, 59), 1, {}},
        {berlin(2024, 3, 30, 0, 5), 2, {"spz_nachteule"}},
        {berlin(2024, 3, 31, 23, 0), 3, {"streak_3"}}, // day of the spring change
        {berlin(2024, 4, 2, 9, 0), 1, {}},
        {berlin(2024, 4, 1, 9, 0), 1, {}}, // clock set back
    };
    for (const auto& s : schritte) {
        SCOPED_TRACE(s.wann.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(erfolgIds(m.erfasse(s.wann, "ein Satz", 5)), s.neu);
        EXPECT_EQ(m.store.werte().streakTage, s.streak);
    }
}

TEST(StatistikSpeicher, ReihenfolgeDerNeuenErfolge) {
    Zeitzone zone("Europe/Berlin");
    Messplatz m;
    // 100 words at 04:59 with a translation request: counters first, in catalogue order,
    // then the night owl, then the translator.
    const auto erste = m.erfasse(berlin(2024, 5, 1, 4, 59), woerter(100), 0,
                                 QStringLiteral("Übersetze ins Englische bitte"));
    EXPECT_EQ(erfolgIds(erste),
              (QStringList{"woerter_100", "diktate_1", "spz_nachteule", "spz_grenzgaenger"}));
    // 150 s saved by the first result; 450 more reach ten minutes.
    const auto zweite = m.erfasse(berlin(2024, 5, 1, 4, 59).addSecs(30), woerter(300), 0,
                                  QStringLiteral("translate this"));
    EXPECT_EQ(erfolgIds(zweite), QStringList{"zeit_10"}); // specials only once
    EXPECT_TRUE(m.erfasse(berlin(2024, 5, 1, 5, 0), "tag").isEmpty());

    EXPECT_EQ(m.store.spezialErreicht(), (QSet<QString>{"spz_nachteule", "spz_grenzgaenger"}));
    // The stored list comes back in alphabetical order here, not in the order of unlocking, where
    // the night owl came first.
    EXPECT_EQ(m.speicher->textListe("statErfolgeSpezial"),
              (QStringList{"spz_grenzgaenger", "spz_nachteule"}));
}

// The night runs from 00:00 up to but not including 05:00 on the local clock. The row at 06:00
// would wrongly pass as night if the UTC hour were used.
TEST(StatistikSpeicher, NachteuleNurBisVorFuenfUhrLokal) {
    Zeitzone zone("Europe/Berlin");
    struct Fall {
        QDateTime wann;
        bool eule;
    };
    const Fall faelle[] = {
        {berlin(2024, 5, 1, 0, 0), true},  {berlin(2024, 5, 1, 4, 59), true},
        {berlin(2024, 5, 1, 5, 0), false}, {berlin(2024, 5, 1, 23, 59), false},
        {berlin(2024, 5, 1, 2, 30), true}, // 00:30 UTC
        {berlin(2024, 5, 1, 6, 0), false}, // 04:00 UTC
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.wann.toString(Qt::ISODate).toStdString());
        // A fresh store per row, because the special is reported only the first time it is
        // reached.
        Messplatz m;
        EXPECT_EQ(erfolgIds(m.erfasse(f.wann, "hallo")).contains("spz_nachteule"), f.eule);
    }
}

TEST(StatistikSpeicher, MarkiereSpezial) {
    auto s = Speicher::imSpeicher();
    StatistikSpeicher store(s, StatistikSpeicher::Rolle::erfassend);
    QSignalSpy geaendert(&store, &StatistikSpeicher::spezialErreichtGeaendert);
    // An id that belongs to a counter achievement is refused just like an unknown one, and a
    // refused id writes nothing to the settings.
    EXPECT_FALSE(store.markiereSpezial("woerter_100"));
    EXPECT_FALSE(store.markiereSpezial("gibt_es_nicht"));
    EXPECT_FALSE(s->enthaelt("statErfolgeSpezial"));

    const auto erfolg = store.markiereSpezial("spz_selbstkorrigierer");
    ASSERT_TRUE(erfolg);
    EXPECT_EQ(erfolg->nameKey, "erf.selbstkorrigierer");
    // Marking the same id again returns nothing and sends no second signal, as the count below
    // confirms.
    EXPECT_FALSE(store.markiereSpezial("spz_selbstkorrigierer"));
    EXPECT_EQ(geaendert.count(), 1);
    EXPECT_EQ(s->textListe("statErfolgeSpezial"), QStringList{"spz_selbstkorrigierer"});
    // A second store built over the same settings sees the mark, so it was persisted and not just
    // held in memory.
    EXPECT_EQ(StatistikSpeicher(s, StatistikSpeicher::Rolle::anzeige).spezialErreicht(),
              QSet<QString>{"spz_selbstkorrigierer"});
}

// A store made only for drawing shows the values and never records.
TEST(StatistikSpeicher, AnzeigeSpeicherErfasstNie) {
    auto s = Speicher::imSpeicher();
    s->setzeGanzzahl("statWoerter", 12);
    s->setzeKommazahl("statSekundenGespart", 90.5);
    s->setzeGanzzahl("statStreakTage", 3);
    s->setzeGanzzahl("statDiktate", 4);
    s->setzeTextListe("statErfolgeSpezial", {"spz_nachteule"});
    StatistikSpeicher anzeige(s, StatistikSpeicher::Rolle::anzeige);
    EXPECT_EQ(anzeige.werte(), (StatistikWerte{12, 90.5, 3, 4}));
    EXPECT_EQ(anzeige.spezialErreicht(), QSet<QString>{"spz_nachteule"});

    const QStringList vorher = s->schluessel();
    // Three words and a translation request would change counters and unlock a special in a
    // recording store; in the display role nothing comes back.
    EXPECT_TRUE(anzeige.erfasse("viele neue Wörter", 1, QStringLiteral("translate")).isEmpty());
    EXPECT_FALSE(anzeige.markiereSpezial("spz_wortschatz"));
    EXPECT_EQ(s->schluessel(), vorher);
    // Comparing the key lists alone would miss an overwritten value, so one value is checked as
    // well.
    EXPECT_EQ(s->ganzzahlObjekt("statWoerter"), 12);
}

TEST(StatistikWerte, Anzeigetexte) {
    struct Fall {
        double sekunden;
        const char* erwartet;
    };
    // Below 3600 s the text shows whole minutes, cut off and not rounded (119 s is "1 min"). From
    // 3600 s on it shows hours with one decimal: 3659 / 3600 is about 1.02, hence "1.0 h".
    const Fall faelle[] = {
        {3540, "59 min"}, {5400, "1.5 h"}, {119, "1 min"},     {0, "0 min"},
        {3600, "1.0 h"},  {3659, "1.0 h"}, {180000, "50.0 h"},
    };
    // A default-constructed QLocale holds the current default, which is process-wide and must be
    // put back at the end. The checks in between are EXPECTs, so a failed one still reaches that
    // line.
    const QLocale vorher;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.sekunden);
        // The hours keep a decimal point even under the German default locale set above, unlike
        // the word count below, which follows that locale.
        EXPECT_EQ(StatistikWerte{.sekundenGespart = f.sekunden}.zeitText("min", "h"), f.erwartet);
    }
    EXPECT_EQ(StatistikWerte{.woerter = 1234567}.woerterText(), "1.234.567");
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(StatistikWerte{.woerter = 1234567}.woerterText(), "1,234,567");
    EXPECT_EQ(StatistikWerte{.woerter = 12}.woerterText(), "12");
    QLocale::setDefault(vorher);
}
