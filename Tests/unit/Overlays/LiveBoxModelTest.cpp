/*
 * Drives a LiveBoxModel through sequences of partial dictation texts and checks which identity
 * numbers its words carry afterwards. The model keeps state between calls to setze(): the new
 * words are matched against those of the previous call by position, and a word that fails to match
 * takes the next number from a running counter. The order of the texts therefore decides the
 * expected numbers. Further tests cover splitting at spaces, canonically equal Unicode spellings
 * and the change signals.
 */
#include "Vokami/Overlays/Live/LiveBoxModel.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {
QList<qint64> ids(const LiveBoxModel& m) {
    QList<qint64> e;
    for (const auto& w : m.woerter())
        e << w.id;
    return e;
}
QStringList texte(const LiveBoxModel& m) {
    QStringList e;
    for (const auto& w : m.woerter())
        e << w.text;
    return e;
}
} // namespace

// Each step: the text given and the identities expected afterwards.
TEST(LiveBoxModel, IdentitaetenUeberTeilergebnisse) {
    struct Schritt {
        const char* text;
        QList<qint64> ids;
    };
    struct Fall {
        const char* name;
        QList<Schritt> schritte;
    };
    // Matching goes by position, not by search: after "gehe nach" {1, 2}, the text "ich gehe nach"
    // finds a different word at both old places, so the three words become 3, 4, 5.
    const Fall faelle[] = {
        {"wachsen", {{"ich gehe", {1, 2}}, {"ich gehe nach", {1, 2, 3}}}},
        {"letztes Wort wächst und schrumpft",
         {{"ich gehe nach Hau", {1, 2, 3, 4}},
          {"ich gehe nach Hause", {1, 2, 3, 4}},
          {"ich gehe nach Haus", {1, 2, 3, 4}}}},
        {"Wort in der Mitte geändert",
         {{"ich gehe nach Hause", {1, 2, 3, 4}}, {"ich ging nach Hause", {1, 5, 3, 4}}}},
        {"eingefügtes Wort verschiebt", {{"gehe nach", {1, 2}}, {"ich gehe nach", {3, 4, 5}}}},
        {"Präfixregel nur für das letzte Wort", {{"Haus Boot", {1, 2}}, {"Hausboot Boot", {3, 2}}}},
        {"leerer Text vergibt nichts, Zähler läuft weiter",
         {{"a b", {1, 2}}, {"", {}}, {"   ", {}}, {"c", {3}}}},
        {"mehrfache Leerzeichen", {{"a  b ", {1, 2}}}},
        {"Zeilenumbruch trennt nicht", {{"a\nb c", {1, 2}}}},
        {"Groß/klein ist verschieden",
         {{"haus", {1}}, {"Haus", {2}}, {"Haus x", {2, 3}}, {"haus x", {4, 3}}}},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        // A fresh model per case restarts the numbering at 1, while the steps within a case share
        // it.
        LiveBoxModel m;
        for (const auto& s : f.schritte) {
            SCOPED_TRACE(s.text);
            m.setze(QString::fromUtf8(s.text));
            EXPECT_EQ(ids(m), s.ids);
        }
    }
}

TEST(LiveBoxModel, TextUndTrennung) {
    LiveBoxModel m;
    m.setze(QStringLiteral(" a  b\tc\nd "));
    EXPECT_EQ(texte(m), (QStringList{"a", "b\tc\nd"}));
    // A space with a combining mark is another character and stays inside the word.
    m.setze(QStringLiteral("x \u0301y"));
    EXPECT_EQ(texte(m), (QStringList{"x \u0301y"}));
}

TEST(LiveBoxModel, KanonischGleichBehaeltIdentitaet) {
    LiveBoxModel m;
    m.setze(QStringLiteral("Caf\u00E9 noir"));
    m.setze(QStringLiteral("Cafe\u0301 noir"));
    // The two spellings differ in their code units, so a plain comparison of strings would hand
    // out a new number here.
    EXPECT_EQ(ids(m), (QList<qint64>{1, 2}));
    // Prefixes count whole characters: "Cafe" is no prefix of "Café" (é is one character,
    // also when written decomposed), but "Café" is one of "Cafés".
    m.setze(QStringLiteral("Cafe"));
    EXPECT_EQ(ids(m), (QList<qint64>{3}));
    m.setze(QStringLiteral("Cafe\u0301"));
    EXPECT_EQ(ids(m), (QList<qint64>{4}));
    m.setze(QStringLiteral("Caf\u00E9s"));
    EXPECT_EQ(ids(m), (QList<qint64>{4}));
}

TEST(LiveBoxModel, EineMeldungProAufruf) {
    LiveBoxModel m;
    QSignalSpy woerter(&m, &LiveBoxModel::woerterGeaendert);
    QSignalSpy aktiv(&m, &LiveBoxModel::aktivGeaendert);
    m.setze("a b c");
    m.setze("a b c");
    // The repeated text is signalled too, so a listener may not take the signal as proof of a
    // change.
    EXPECT_EQ(woerter.count(), 2);
    EXPECT_EQ(aktiv.count(), 0);
    EXPECT_FALSE(m.aktiv());
    m.setzeAktiv(true);
    EXPECT_EQ(aktiv.count(), 1);
    // The repeat used up no numbers: three words, counter at 3.
    EXPECT_EQ(m.zaehler(), 3);
}
