/*
 * Tests lowering the output volume and putting it back, against a fake set of devices. Lowering
 * saves the device's previous state to a JSON file, and restoring writes that state back and
 * deletes the file. If the file is left behind, raeumeAuf() of a later instance decides whether to
 * undo the lowering. The setup helper gives the fake to the switch and keeps a plain pointer to
 * it, through which the tests change and inspect the devices.
 */
#include "VokamiCore/Audio/Stummschalter.h"

#include "Fakes/FakeLautstaerke.h"
#include "Hilfen/TestUmgebung.h"

#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <gtest/gtest.h>

namespace {

using Kanaele = std::vector<double>;

// The switch receives ownership of the fake, so the plain pointer is valid only while the switch
// lives and must not be used after schalter.reset().
struct StummAufbau {
    FakeLautstaerke* fake = nullptr;
    std::unique_ptr<Stummschalter> schalter;
    QString datei;
};

StummAufbau baue(std::vector<Pegelstand> geraete, const QString& standard,
                 QString datei = QString()) {
    // A random name keeps tests from finding each other's state file. Passing a name lets a second
    // instance find the file of the first.
    if (datei.isEmpty())
        datei = TestUmgebung::wurzel() + "/state/stumm-" +
                QUuid::createUuid().toString(QUuid::Id128) + ".json";
    auto fake = std::make_unique<FakeLautstaerke>();
    for (const auto& g : geraete)
        fake->fuege(g);
    fake->standard = standard;
    StummAufbau a;
    // The address must be taken before the move below, which leaves the local pointer empty.
    a.fake = fake.get();
    a.datei = datei;
    a.schalter = std::make_unique<Stummschalter>(std::move(fake), datei);
    return a;
}

} // namespace

TEST(Stummschalter, AbsenkenUndWiederherstellenTabelle) {
    struct Fall {
        const char* name;
        Pegelstand geraet;
        int prozent;
        Pegelstand abgesenkt;
        Pegelstand danach;
    };
    // The percentage is an absolute target for each channel, not a factor: 99 lifts 0.8 and 0.6
    // both to 0.99, and restoring brings back the two different values. 100 changes nothing and
    // negative values act like 0. The mute flag is used only for a device without channels, and
    // only at 0; one that was muted before stays muted afterwards.
    const Fall faelle[] = {
        {"100 % bleibt unberührt",
         {"a", {0.8, 0.6}, false},
         100,
         {"a", {0.8, 0.6}, false},
         {"a", {0.8, 0.6}, false}},
        {"99 %",
         {"a", {0.8, 0.6}, false},
         99,
         {"a", {0.99, 0.99}, false},
         {"a", {0.8, 0.6}, false}},
        {"0 % mit Lautstärke: Stumm bleibt unberührt",
         {"a", {1.2, 0.7}, false},
         0,
         {"a", {0.0, 0.0}, false},
         {"a", {1.2, 0.7}, false}},
        {"negativ wie 0",
         {"a", {0.5}, std::nullopt},
         -5,
         {"a", {0.0}, std::nullopt},
         {"a", {0.5}, std::nullopt}},
        {"0 % ohne Lautstärke: stumm und zurück",
         {"a", {}, false},
         0,
         {"a", {}, true},
         {"a", {}, false}},
        {"0 % ohne Lautstärke, schon stumm: bleibt stumm",
         {"a", {}, true},
         0,
         {"a", {}, true},
         {"a", {}, true}},
        {"30 % ohne Lautstärke: nichts", {"a", {}, false}, 30, {"a", {}, false}, {"a", {}, false}},
        {"ohne jede Steuerung: nichts",
         {"a", {}, std::nullopt},
         0,
         {"a", {}, std::nullopt},
         {"a", {}, std::nullopt}},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        auto a = baue({f.geraet}, "a");
        a.schalter->absenken(f.prozent);
        const Pegelstand unten = *a.fake->lese("a");
        // Compared exactly, so levels must be set and restored without any rounding.
        EXPECT_EQ(unten.kanaele, f.abgesenkt.kanaele);
        EXPECT_EQ(unten.stumm, f.abgesenkt.stumm);
        a.schalter->wiederherstellen();
        const Pegelstand oben = *a.fake->lese("a");
        EXPECT_EQ(oben.kanaele, f.danach.kanaele);
        EXPECT_EQ(oben.stumm, f.danach.stumm);
        EXPECT_FALSE(a.schalter->istAbgesenkt());
        // Holds for the rows where nothing was lowered as well: no state file may remain after
        // restoring.
        EXPECT_FALSE(QFileInfo::exists(a.datei));
    }
}

TEST(Stummschalter, NurEinGespeicherterZustandUndEinmaligesWiederherstellen) {
    auto a = baue({{"a", {0.8, 0.8}, false}}, "a");
    a.schalter->absenken(30);
    a.schalter->absenken(10); // a second recording: must not save 30 % as "before"
    // The second call is ignored while the first lowering is active, so the level stays at 0.3
    // instead of going to 0.1.
    EXPECT_EQ(a.fake->lese("a")->kanaele, (Kanaele{0.3, 0.3}));
    const auto schreibvorgaenge = a.fake->schreibvorgaenge.size();
    a.schalter->wiederherstellen();
    a.schalter->wiederherstellen();
    // Two restore calls add a single write; the second finds nothing left to restore.
    EXPECT_EQ(a.fake->schreibvorgaenge.size(), schreibvorgaenge + 1);
    EXPECT_EQ(a.fake->lese("a")->kanaele, (Kanaele{0.8, 0.8}));
}

TEST(Stummschalter, StelltDasGespeicherteGeraetWiederHerNichtDenNeuenStandard) {
    auto a = baue({{"a", {0.8}, false}, {"b", {0.7}, false}}, "a");
    a.schalter->absenken(20);
    // The default output changes during the lowering. Restoring goes by the saved device, so "b"
    // is never written.
    a.fake->standard = "b";
    a.schalter->wiederherstellen();
    EXPECT_EQ(a.fake->lese("a")->kanaele, (Kanaele{0.8}));
    EXPECT_EQ(a.fake->lese("b")->kanaele, (Kanaele{0.7}));
}

TEST(Stummschalter, OhneAusgabeGeschiehtNichts) {
    // No devices and no default: there is no state to save, hence neither a write nor a file.
    auto a = baue({}, "");
    a.schalter->absenken(0);
    EXPECT_FALSE(a.schalter->istAbgesenkt());
    EXPECT_TRUE(a.fake->schreibvorgaenge.empty());
    EXPECT_FALSE(QFileInfo::exists(a.datei));
}

TEST(Stummschalter, DasEndeStelltWiederHer) {
    auto a = baue({{"a", {0.9}, false}}, "a");
    std::vector<Pegelstand> geschrieben;
    // The fake goes away together with the switch, so the writes are collected in a local vector
    // that can still be read afterwards.
    a.fake->beimSetzen = [&](const Pegelstand& p) { geschrieben.push_back(p); };
    a.schalter->absenken(10);
    // Destroying the switch restores without an explicit call. The two writes are 0.1 from the
    // lowering and 0.9 from here.
    a.schalter.reset();
    ASSERT_EQ(geschrieben.size(), 2u);
    EXPECT_EQ(geschrieben.back().kanaele, (Kanaele{0.9}));
    EXPECT_FALSE(QFileInfo::exists(a.datei));
}

// A run that ended without restoring leaves its file; the next start undoes the
// lowering only while the device still holds exactly the value that run set.
TEST(Stummschalter, AufraeumenNachAbsturz) {
    struct Fall {
        const char* name;
        Pegelstand geraetBeimStart; // what the next start finds
        bool geraetDa;
        Pegelstand erwartet;
        bool dateiBleibt;
    };
    // The first run sets 25 %, that is 0.25 on both channels. Finding 0.25 again means nobody
    // touched the level, so 0.9 and 0.5 return. Finding 0.6 means the user chose it: the level
    // stays and the file is dropped. Without the device the file is kept, so a later start can
    // still restore it.
    const Fall faelle[] = {
        {"noch unser Wert: zurück",
         {"a", {0.25, 0.25}, false},
         true,
         {"a", {0.9, 0.5}, false},
         false},
        {"Nutzer hat geändert: bleibt",
         {"a", {0.6, 0.6}, false},
         true,
         {"a", {0.6, 0.6}, false},
         false},
        {"Gerät fehlt: Datei bleibt", {"a", {}, false}, false, {}, true},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        const QString datei = TestUmgebung::wurzel() + "/state/absturz-" +
                              QUuid::createUuid().toString(QUuid::Id128) + ".json";
        QByteArray zurueckgelassen;
        {
            auto erster = baue({{"a", {0.9, 0.5}, false}}, "a", datei);
            erster.schalter->absenken(25);
            // Hides the table row of the same name until this block ends.
            QFile f(datei);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            zurueckgelassen = f.readAll();
            // Group and others may have no access to the state file, neither reading nor writing.
            const auto fremd = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                               QFileDevice::ReadOther | QFileDevice::WriteOther;
            EXPECT_FALSE(QFileInfo(datei).permissions() & fremd);
        } // restores and removes the file, as a clean end does
        ASSERT_FALSE(QFileInfo::exists(datei));
        {
            QFile f(datei);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(zurueckgelassen); // as a crash would have left it
        }
        std::vector<Pegelstand> beimStart;
        // An empty list stands for a device that is not there at the next start.
        if (f.geraetDa) beimStart.push_back(f.geraetBeimStart);
        auto zweiter = baue(beimStart, "a", datei);
        zweiter.schalter->raeumeAuf();
        // Without the device there is no level to read, only the file can be checked.
        if (f.geraetDa) {
            EXPECT_EQ(zweiter.fake->lese("a")->kanaele, f.erwartet.kanaele);
        }
        EXPECT_EQ(QFileInfo::exists(datei), f.dateiBleibt);
        EXPECT_FALSE(zweiter.schalter->istAbgesenkt());
    }
}

TEST(Stummschalter, AufraeumenVerwirftEineKaputteDatei) {
    const QString datei = TestUmgebung::wurzel() + "/state/kaputt.json";
    {
        QFile f(datei);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Broken in two ways: the closing brace is missing and a channel is text. The file must be
        // deleted, or each start would meet it again, and no device may be written.
        f.write("{\"geraet\": \"a\", \"kanaele\": [\"x\"]");
    }
    auto a = baue({{"a", {0.3}, false}}, "a", datei);
    a.schalter->raeumeAuf();
    EXPECT_FALSE(QFileInfo::exists(datei));
    EXPECT_TRUE(a.fake->schreibvorgaenge.empty());
}

TEST(Stummschalter, FehlgeschlagenesWiederherstellenBehaeltDieDatei) {
    auto a = baue({{"a", {0.9}, false}}, "a");
    a.schalter->absenken(10);
    // Set only after the lowering, so that one succeeds and its file exists; just the restoring
    // fails.
    a.fake->schreibenScheitert = true;
    a.schalter->wiederherstellen();
    // The failed attempt still ends the lowered state in memory. Only the file remembers the old
    // level.
    EXPECT_FALSE(a.schalter->istAbgesenkt());
    EXPECT_TRUE(QFileInfo::exists(a.datei)); // the next start can still put it back
}
