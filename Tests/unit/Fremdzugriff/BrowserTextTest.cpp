/*
 * Checks reading the page text of the browser in front. The window class decides whether the
 * application is a browser at all; only then is the accessibility bus asked, with the process id
 * of that window. A failure ends in an empty text and a log line.
 */
#include "Vokami/Fremdzugriff/BrowserText.h"
#include "Fakes/FakeFremdzugriff.h"
#include "Hilfen/Ablauf.h"

#include <gtest/gtest.h>

namespace {
FrontFenster vorn(const QString& name, const QString& klasse) {
    FrontFenster f;
    f.name = name;
    f.klasse = klasse;
    f.pid = 99;
    return f;
}
} // namespace

TEST(BrowserText, BrowserNachFensterklasse) {
    struct Fall {
        const char* name;
        const char* klasse;
        bool browser;
    };
    // Firefox shows that the class counts, as its window name does not mention the browser.
    // Classes come in lower and upper case.
    const Fall faelle[] = {
        {"Navigator", "firefox", true},
        {"chromium", "Chromium", true},
        {"google-chrome", "Google-chrome", true},
        {"brave-browser", "Brave-browser", true},
        {"microsoft-edge", "Microsoft-edge", true},
        {"vivaldi-stable", "Vivaldi-stable", true},
        {"opera", "Opera", true},
        {"kate", "kate", false},
        {"xterm", "XTerm", false},
    };
    for (const auto& fall : faelle)
        EXPECT_EQ(BrowserText::istBrowser(vorn(fall.name, fall.klasse)), fall.browser)
            << fall.klasse;
}

TEST(BrowserText, SeitentextGetrimmtVomFrontbrowser) {
    FakeFremdzugriff f;
    f.front.vorn = vorn("chromium", "Chromium");
    // The fake page is a pair of text and error. Only the outer whitespace is trimmed; the line
    // break between heading and paragraph stays.
    f.ax.seite = {"\n  Überschrift\nAbsatz  \n", {}};
    EXPECT_EQ(*laufeAus(BrowserText::seitentext(f.zugriff), f.planer), "Überschrift\nAbsatz");
    EXPECT_EQ(f.ax.gefragtePids, std::vector<qint64>{99});
    EXPECT_EQ(f.ax.aktivierungen, 1);
    // A page of whitespace alone trims down to an empty text.
    f.ax.seite = {" \n\t ", {}};
    EXPECT_EQ(*laufeAus(BrowserText::seitentext(f.zugriff), f.planer), "");
}

TEST(BrowserText, AndereAnwendungOhneAbfrageUndOhneLog) {
    FakeFremdzugriff f;
    f.front.vorn = vorn("kate", "kate");
    const qint64 log = loggroesse();
    EXPECT_EQ(*laufeAus(BrowserText::seitentext(f.zugriff), f.planer), "");
    // Leaving the bus alone matters as much as the empty result: other applications are neither
    // queried nor reported as errors.
    EXPECT_TRUE(f.ax.gefragtePids.empty());
    EXPECT_TRUE(neueLogzeilen(log).isEmpty());
}

TEST(BrowserText, FehlerWirdGeloggt) {
    FakeFremdzugriff f;
    f.front.vorn = vorn("Navigator", "firefox");
    f.ax.seite = {{}, "kein Dokument gefunden"};
    const qint64 log = loggroesse();
    EXPECT_EQ(*laufeAus(BrowserText::seitentext(f.zugriff), f.planer), "");
    EXPECT_EQ(neueLogzeilen(log), QStringList{"BrowserText-Fehler: kein Dokument gefunden"});
}
