// The achievement tiles and the window's count: the status line of every kind of
// achievement, threshold texts, and which achievements count as reached.
#include "Vokami/Panels/ErfolgKachel.h"
#include "Vokami/Panels/ErfolgeMaler.h"
#include "VokamiCore/Statistik/Erfolge.h"
#include "VokamiCore/Texte/Texte.h"

#include <QLocale>

#include <gtest/gtest.h>

namespace {

// Sets language and default locale for one scope. The member initialisers run before the
// constructor's body, so sprache and locale hold the earlier values, which the destructor puts
// back. Scopes can therefore nest: an inner German one ends with the outer English one in force
// again.
struct KachelUmgebung {
    QString sprache = Texte::sprache();
    QLocale locale;
    explicit KachelUmgebung(QString oberflaeche = QStringLiteral("en"),
                            QLocale system = QLocale(QLocale::English, QLocale::UnitedStates)) {
        Texte::setzeSprache(oberflaeche);
        QLocale::setDefault(system);
    }
    ~KachelUmgebung() {
        Texte::setzeSprache(sprache);
        QLocale::setDefault(locale);
    }
};

// An unknown id is reported as a failure and yields an empty achievement, so the remaining cases
// still run.
Erfolg erfolg(const char* id) {
    for (const Erfolg& e : Erfolge::katalog())
        if (e.id == QLatin1String(id)) return e;
    ADD_FAILURE() << id;
    return {};
}

// Reads the text in the language set at the moment of the call, so a KachelUmgebung has to exist
// first.
QString t(const char* k) {
    return Texte::text(QString::fromLatin1(k));
}

} // namespace

TEST(ErfolgKachel, Statuszeile) {
    // Has to stand before the table, whose t() calls run while it is being built.
    const KachelUmgebung u;
    using Z = ErfolgKachel::Zeile;
    struct Fall {
        const char* id;
        // The four raw figures are words, seconds, streak days and dictations; then come the
        // marked specials and the number of learned words.
        ErfolgKachel::Stand stand;
        Z zeile;
        // Stops at 1 even where the text goes on: 12 learned words of 10 give a full bar labelled
        // 12/10.
        double fortschritt;
        QString text; // numbers, threshold or hint
    };
    // Time is stored in seconds but its thresholds are minutes. 3594 s are 59.9 minutes and count
    // as 59 whole ones, so the bar stands at 59/60; 3600 s reach the threshold. Threshold texts
    // change to hours from 60 minutes on: 10 stays "10" minutes, 600 becomes 10 hours and 3000
    // becomes 50.
    const Fall faelle[] = {
        {"woerter_10k", {{2500, 0, 0, 0}, {}, 0}, Z::balken, 0.25, QStringLiteral("2,500/10,000")},
        {"zeit_60", {{0, 3594, 0, 0}, {}, 0}, Z::balken, 59.0 / 60, QStringLiteral("59/60")},
        {"zeit_60",
         {{0, 3600, 0, 0}, {}, 0},
         Z::schwelle,
         1,
         QStringLiteral("1 ") + t("stats.std")},
        {"zeit_10",
         {{0, 600, 0, 0}, {}, 0},
         Z::schwelle,
         1,
         QStringLiteral("10 ") + t("stats.min")},
        {"zeit_600",
         {{0, 36000, 0, 0}, {}, 0},
         Z::schwelle,
         1,
         QStringLiteral("10 ") + t("stats.std")},
        {"zeit_3000",
         {{0, 180000, 0, 0}, {}, 0},
         Z::schwelle,
         1,
         QStringLiteral("50 ") + t("stats.std")},
        {"streak_30",
         {{0, 0, 30, 0}, {}, 0},
         Z::schwelle,
         1,
         QStringLiteral("30 ") + t("stats.tage")},
        {"diktate_5000",
         {{0, 0, 0, 5000}, {}, 0},
         Z::schwelle,
         1,
         QStringLiteral("5,000 ") + t("stats.diktate")},
        // The vocabulary achievement: a bar from the learned words until it is marked.
        {"spz_wortschatz", {{}, {}, 4}, Z::balken, 0.4, QStringLiteral("4/10")},
        {"spz_wortschatz", {{}, {}, 12}, Z::balken, 1, QStringLiteral("12/10")},
        {"spz_wortschatz",
         {{}, {QStringLiteral("spz_wortschatz")}, 12},
         Z::hinweis,
         0,
         t("erf.wortschatz.hint")},
        {"spz_nachteule", {{}, {}, 0}, Z::hinweis, 0, t("erf.nachteule.hint")},
        {"spz_nachteule",
         {{}, {QStringLiteral("spz_nachteule")}, 0},
         Z::hinweis,
         0,
         t("erf.nachteule.hint")},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.id);
        const Erfolg e = erfolg(f.id);
        const auto s = ErfolgKachel::status(e, f.stand);
        EXPECT_EQ(s.zeile, f.zeile);
        EXPECT_NEAR(s.fortschritt, f.fortschritt, 1e-9);
        // Chooses by the row actually returned; a wrong row is already reported above, and its
        // text is then compared as well.
        switch (s.zeile) {
        case Z::balken:
            EXPECT_EQ(ErfolgKachel::zahlText(s.aktuell, e.schwelle), f.text);
            break;
        case Z::schwelle:
            EXPECT_EQ(ErfolgKachel::schwelleText(e), f.text);
            break;
        case Z::hinweis:
            EXPECT_EQ(ErfolgKachel::spezialHinweis(e), f.text);
            break;
        }
    }
    // Grouping follows the interface language, not the system locale.
    {
        // Lives only inside this block, so its destructor brings English back for the check after
        // it.
        const KachelUmgebung de(QStringLiteral("de"),
                                QLocale(QLocale::English, QLocale::UnitedStates));
        EXPECT_EQ(ErfolgKachel::zahlText(2500, 10000), QStringLiteral("2.500/10.000"));
        EXPECT_EQ(ErfolgKachel::schwelleText(erfolg("diktate_1")), QStringLiteral("1 Diktat"));
    }
    // The singular is used for a threshold of 1, here in English again.
    EXPECT_EQ(ErfolgKachel::schwelleText(erfolg("diktate_1")), QStringLiteral("1 dictation"));
    // A special outside the hint table has an empty hint.
    EXPECT_EQ(ErfolgKachel::spezialHinweis({Erfolg::Metrik::spezial, 1, QStringLiteral("spz_neu"),
                                            QStringLiteral("x"), QStringLiteral("x")}),
              QString());
}

TEST(ErfolgKachel, ErreichteAnzahl) {
    const ErfolgKachel::Stand nichts;
    EXPECT_EQ(ErfolgeMaler::erreichteAnzahl(nichts), 0);

    // 3000 * 60 turns the minutes of the longest time threshold tested above into the seconds that
    // the raw figures hold.
    ErfolgKachel::Stand alles{{100000, 3000 * 60, 100, 5000}, {}, 12};
    // No figure reaches a special achievement, so each one is marked by its id.
    for (const Erfolg& e : Erfolge::katalog())
        if (e.metrik == Erfolg::Metrik::spezial) alles.spezial.insert(e.id);
    // The number is fixed here and equals the catalogue's size, as the loop below requires every
    // entry to be reached. A new catalogue entry needs a new number; the loop names the id that is
    // missing.
    EXPECT_EQ(ErfolgeMaler::erreichteAnzahl(alles), 21);
    for (const Erfolg& e : Erfolge::katalog())
        EXPECT_TRUE(ErfolgKachel::erreicht(e, alles)) << e.id.toStdString();

    // A full vocabulary bar does not count until the achievement is marked.
    ErfolgKachel::Stand voll{{}, {}, 12};
    EXPECT_EQ(ErfolgeMaler::erreichteAnzahl(voll), 0);
    voll.spezial.insert(QStringLiteral("spz_wortschatz"));
    EXPECT_EQ(ErfolgeMaler::erreichteAnzahl(voll), 1);
}
