#include "Vokami/Hotkeys/GameModeMonitor.h"
#include "Hilfen/GeschriebenesLog.h"
#include "Plattform/Fensterlage.h"
#include "VokamiCore/Grundlagen/DateiLog.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

TEST(GameModeMonitor, Groessenregel) {
    struct Fall {
        const char* name;
        std::vector<QSize> fenster;
        bool erwartet;
    };
    const std::vector<QSize> bildschirme{{1280, 800}, {1920, 1080}};
    const Fall faelle[] = {
        {"genau", {{1280, 800}}, true},
        {"1 schmaler, 5 niedriger", {{1279, 795}}, true},
        {"6 niedriger", {{1280, 794}}, false},
        {"4 schmaler", {{1276, 800}}, false},
        {"3 breiter", {{1283, 800}}, true},
        {"maximiert unter einer leiste", {{1280, 776}}, false},
        {"zweiter bildschirm anderer groesse", {{400, 300}, {1920, 1080}}, true},
        {"keine fenster", {}, false},
        {"groesse eines bildschirms, hoehe des anderen", {{1280, 1080}}, false},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        EXPECT_EQ(GameModeMonitor::istVollbild(f.fenster, bildschirme), f.erwartet);
    }
    EXPECT_FALSE(GameModeMonitor::istVollbild({{1280, 800}}, {}));
}

class FakeFensterlage final : public Fensterlage {
public:
    Vordergrund vordergrund() override {
        ++blicke;
        return {vollbild, fenster};
    }
    bool meldetJedeAenderung() const override { return meldetAlles; }
    void aktiviere(std::vector<QSize> f) {
        fenster = std::move(f);
        emit vordergrundGeaendert();
    }
    std::optional<bool> vollbild; // the window manager's word
    std::vector<QSize> fenster;
    bool meldetAlles = false;
    int blicke = 0;
};

int zeilen(const QString& text) {
    QFile f(geschriebenesLog());
    if (!f.open(QIODevice::ReadOnly)) return 0;
    return QString::fromUtf8(f.readAll()).count(text);
}

// Switching to a full-screen window turns game mode on at the activation, without waiting
// for the timer, logs once and reports once; switching away turns it off again.
TEST(GameModeMonitor, AktivierungMeldetJedenWechselEinmal) {
    QFile::remove(geschriebenesLog());
    auto lage = std::make_unique<FakeFensterlage>();
    auto* l = lage.get();
    GameModeMonitor monitor(std::move(lage), [] { return std::vector<QSize>{{1280, 800}}; });
    std::vector<bool> meldungen;
    monitor.onChange = [&](bool an) { meldungen.push_back(an); };
    monitor.starte();
    EXPECT_FALSE(monitor.aktiv());

    l->aktiviere({{1280, 800}});
    EXPECT_TRUE(monitor.aktiv());
    monitor.pruefe();
    l->aktiviere({{300, 200}, {1280, 800}});
    l->aktiviere({{300, 200}});
    EXPECT_FALSE(monitor.aktiv());

    EXPECT_EQ(meldungen, (std::vector<bool>{true, false}));
    EXPECT_EQ(zeilen(QStringLiteral("Game Mode AN — Hotkeys deaktiviert")), 1);
    EXPECT_EQ(zeilen(QStringLiteral("Game Mode AUS — Hotkeys aktiv")), 1);

    monitor.stoppe();
    l->aktiviere({{1280, 800}});
    EXPECT_FALSE(monitor.aktiv());
}

// The 3 s look runs only while the window system may leave a change unreported, and it
// starts or stops with the look that finds out: a window manager that reports everything
// leaves an idle program alone, one that goes away brings the look back.
TEST(GameModeMonitor, SchautNurOhneMeldungenRegelmaessig) {
    auto lage = std::make_unique<FakeFensterlage>();
    auto* l = lage.get();
    l->meldetAlles = true;
    GameModeMonitor monitor(std::move(lage), [] { return std::vector<QSize>{{1280, 800}}; });
    monitor.starte();
    EXPECT_EQ(l->blicke, 1);
    EXPECT_FALSE(monitor.schautRegelmaessig());

    // A reported change is looked at at once, and a full screen still turns game mode on.
    l->vollbild = true;
    l->aktiviere({{640, 480}});
    EXPECT_EQ(l->blicke, 2);
    EXPECT_TRUE(monitor.aktiv());
    EXPECT_FALSE(monitor.schautRegelmaessig());

    l->meldetAlles = false;
    l->vollbild.reset();
    l->aktiviere({{640, 480}});
    EXPECT_FALSE(monitor.aktiv());
    EXPECT_TRUE(monitor.schautRegelmaessig());

    l->meldetAlles = true;
    monitor.pruefe();
    EXPECT_FALSE(monitor.schautRegelmaessig());

    monitor.stoppe();
    EXPECT_FALSE(monitor.schautRegelmaessig());
}

// The window manager's word wins over the sizes: a maximised window on a desktop without
// a panel is as large as the screen and still no game; a full-screen window is one
// whatever its size. Only without the word do sizes decide.
TEST(GameModeMonitor, WortDesFenstermanagersVorGroesse) {
    struct Fall {
        const char* name;
        std::optional<bool> vollbild;
        std::vector<QSize> fenster;
        bool erwartet;
    };
    const Fall faelle[] = {
        {"maximiert ohne leiste", false, {{1280, 800}}, false},
        {"vollbild", true, {{1280, 800}}, true},
        {"vollbild kleiner als der bildschirm", true, {{640, 480}}, true},
        {"ohne wort bildschirmgross", std::nullopt, {{1280, 800}}, true},
        {"ohne wort kleiner", std::nullopt, {{1280, 776}}, false},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        auto lage = std::make_unique<FakeFensterlage>();
        lage->vollbild = f.vollbild;
        lage->fenster = f.fenster;
        GameModeMonitor monitor(std::move(lage), [] { return std::vector<QSize>{{1280, 800}}; });
        monitor.pruefe();
        EXPECT_EQ(monitor.aktiv(), f.erwartet);
    }
}

} // namespace
