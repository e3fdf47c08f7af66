#include "VokamiCore/Einstellungen/SpeicherSchreiber.h"

#include "Hilfen/GeschriebenesLog.h"
#include "Hilfen/TestUmgebung.h"
#include "Hilfen/Warten.h"
#include "VokamiCore/Grundlagen/SichereDatei.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <stdexcept>

// While one file is being written, handing over never waits: the files are written in the
// order they were handed over, and of the contents of one file that queued up meanwhile
// only the newest is written. The writer is held inside the first content until the others
// are queued, so what queues up does not depend on how the threads happen to run.
TEST(SpeicherSchreiber, InDerReiheUndNurDasNeuesteJeDatei) {
    auto& schreiber = SpeicherSchreiber::instanz();
    const QString a = TestUmgebung::wurzel() + QStringLiteral("/reihe-a.json");
    const QString b = TestUmgebung::wurzel() + QStringLiteral("/reihe-b.json");
    // Shared with the writer thread, which may still hold it should the test stop early.
    struct Zustand {
        std::mutex sperre;
        std::condition_variable weiter;
        bool begonnen = false;
        bool frei = false;
        QStringList erzeugt;
    };
    const auto z = std::make_shared<Zustand>();
    const auto freigeben = [z] {
        {
            std::lock_guard lock(z->sperre);
            z->frei = true;
        }
        z->weiter.notify_all();
    };
    const auto inhalt = [z](const char* name, bool halten = false) {
        return [z, name, halten] {
            std::unique_lock lock(z->sperre);
            z->erzeugt.append(QString::fromLatin1(name));
            if (halten) {
                z->begonnen = true;
                z->weiter.notify_all();
                z->weiter.wait(lock, [&] { return z->frei; });
            }
            return QByteArray(name);
        };
    };
    schreiber.reiche(a, inhalt("a1", true));
    bool begonnen = false;
    {
        std::unique_lock lock(z->sperre);
        begonnen = z->weiter.wait_for(lock, std::chrono::seconds(60), [&] { return z->begonnen; });
    }
    if (!begonnen) freigeben();
    ASSERT_TRUE(begonnen) << "the writer never took the first content";
    schreiber.reiche(b, inhalt("b1"));
    schreiber.reiche(a, inhalt("a2"));
    schreiber.reiche(a, inhalt("a3"));
    EXPECT_FALSE(schreiber.warte(50)) << "the first is still being made";
    EXPECT_FALSE(schreiber.warteAuf(b, 0)) << "b waits behind a1";
    freigeben();
    ASSERT_TRUE(schreiber.warte(60000));
    EXPECT_EQ(z->erzeugt, (QStringList{"a1", "b1", "a3"}));
    const auto lies = [](const QString& pfad) {
        QFile f(pfad);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    EXPECT_EQ(lies(a), QByteArray("a3"));
    EXPECT_EQ(lies(b), QByteArray("b1"));
    EXPECT_FALSE(schreiber.fehler(a).has_value());
    EXPECT_FALSE(schreiber.fehler(b).has_value());
}

namespace {

QByteArray schreiberDatei(const QString& pfad) {
    QFile f(pfad);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString schreiberLogAb(qint64 ab) {
    QFile f(geschriebenesLog());
    if (!f.open(QIODevice::ReadOnly)) return {};
    f.seek(ab);
    return QString::fromUtf8(f.readAll());
}

// A content that fails its first `fehlschlaege` makings (as a full disk fails the write),
// then gives `text`; counts how often it was made.
struct SchreibStoerung {
    std::atomic<int> versuche{0};
    int fehlschlaege = 0;
    SpeicherSchreiber::Inhalt inhalt(const char* text) {
        return [this, text] {
            if (versuche.fetch_add(1) < fehlschlaege) throw std::runtime_error("Platte voll");
            return QByteArray(text);
        };
    }
};

} // namespace

// A failed write is tried again on its own, with no further change handed over, until it
// succeeds; a newer content of the file takes the failed one's place.
TEST(SpeicherSchreiber, HoltEinenFehlgeschlagenenSchreibvorgangNach) {
    using namespace std::chrono_literals;
    // Made before the writer, so they outlive it whatever happens.
    SchreibStoerung stoerung;
    stoerung.fehlschlaege = 3;
    SchreibStoerung immer;
    immer.fehlschlaege = 1000000;
    SchreibStoerung neuer;
    SpeicherSchreiber schreiber({.erster = 10ms, .hoechster = 40ms});
    const QString pfad = TestUmgebung::wurzel() + QStringLiteral("/nachholen.json");
    schreiber.reiche(pfad, stoerung.inhalt("nachgeholt"));
    ASSERT_TRUE(schreiber.warte(60000));
    EXPECT_TRUE(schreiber.fehler(pfad).has_value());
    EXPECT_TRUE(warteBis([&] { return schreiberDatei(pfad) == "nachgeholt"; }, 60000));
    EXPECT_EQ(stoerung.versuche, 4);
    EXPECT_TRUE(warteBis([&] { return !schreiber.fehler(pfad).has_value(); }, 60000));

    schreiber.reiche(pfad, immer.inhalt("nie"));
    ASSERT_TRUE(warteBis([&] { return immer.versuche >= 2; }, 60000)) << "tried again";
    schreiber.reiche(pfad, neuer.inhalt("neuer"));
    EXPECT_TRUE(warteBis([&] { return schreiberDatei(pfad) == "neuer"; }, 60000));
    const int danach = immer.versuche;
    schreiber.reiche(TestUmgebung::wurzel() + QStringLiteral("/nachholen-b.json"),
                     neuer.inhalt("b"));
    ASSERT_TRUE(schreiber.warte(60000));
    EXPECT_EQ(immer.versuche, danach) << "the failed content was dropped for the newer one";
}

// At quit, what waits for another try is written at once (no waiting out the pause); what
// still fails is logged with its file, and the quit does not hang on it.
TEST(SpeicherSchreiber, AbschlussSchreibtWasWartetUndNenntWasVerlorenGeht) {
    using namespace std::chrono_literals;
    SchreibStoerung einmal;
    einmal.fehlschlaege = 1;
    SchreibStoerung immer;
    immer.fehlschlaege = 1000000;
    SpeicherSchreiber schreiber({.erster = 1h, .hoechster = 1h});
    const QString gelingt = TestUmgebung::wurzel() + QStringLiteral("/abschluss-a.json");
    const QString scheitert = TestUmgebung::wurzel() + QStringLiteral("/abschluss-b.json");
    schreiber.reiche(gelingt, einmal.inhalt("gesichert"));
    schreiber.reiche(scheitert, immer.inhalt("nie"));
    ASSERT_TRUE(schreiber.warte(60000));
    EXPECT_TRUE(schreiberDatei(gelingt).isEmpty()) << "the next try is an hour away";

    const qint64 ab = QFileInfo(geschriebenesLog()).size();
    ASSERT_TRUE(schreiber.schliesseAb(60000));
    EXPECT_EQ(schreiberDatei(gelingt), "gesichert");
    EXPECT_FALSE(schreiber.fehler(gelingt).has_value());
    EXPECT_EQ(immer.versuche, 2) << "tried once more at the end";
    EXPECT_FALSE(QFileInfo::exists(scheitert));
    const QString log = schreiberLogAb(ab);
    EXPECT_TRUE(log.contains(
        QStringLiteral("FEHLER: Beim Beenden nicht gespeichert (Platte voll): ") + scheitert))
        << log.toStdString();
}

namespace {

// A content over the huge bound that the writer makes only once the test lets it.
struct GehaltenerInhalt {
    std::mutex sperre;
    std::condition_variable weiter;
    bool begonnen = false;
    bool frei = false;
    SpeicherSchreiber::Inhalt inhalt() {
        return [this] {
            std::unique_lock lock(sperre);
            begonnen = true;
            weiter.notify_all();
            weiter.wait(lock, [&] { return frei; });
            return QByteArray(SpeicherSchreiber::grossAb + 1, 'x');
        };
    }
    bool warteAufBeginn() {
        std::unique_lock lock(sperre);
        return weiter.wait_for(lock, std::chrono::seconds(60), [&] { return begonnen; });
    }
    void gibFrei() {
        {
            std::lock_guard lock(sperre);
            frei = true;
        }
        weiter.notify_all();
    }
};

QStringList kopienVon(const QString& pfad) {
    QStringList kopien;
    for (const QString& name : QDir(QFileInfo(pfad).absolutePath()).entryList(QDir::Files))
        if (SichereDatei::istKopieVon(name, QFileInfo(pfad).fileName())) kopien << name;
    return kopien;
}

} // namespace

// At quit a huge content is not waited for without end. Once its time is up (here at
// once) its write stops: the old file stays whole, no copy is left beside it, and what it
// held is logged as lost. A newer content of the file, queued meanwhile, stops it at once
// instead and is written: nothing is lost then, and nothing is reported.
TEST(SpeicherSchreiber, AmEndeWirdAufRiesigesNichtEndlosGewartet) {
    using namespace std::chrono_literals;
    struct Fall {
        const char* name;
        bool neuererInhalt;
        std::chrono::milliseconds frist;
        QByteArray danach;
    };
    const Fall faelle[] = {
        {"frist-um", false, 0ms, "alt"},
        {"ueberholt", true, 1h, "neu"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        const QString pfad = TestUmgebung::wurzel() + QStringLiteral("/riesig-%1.json").arg(f.name);
        ASSERT_EQ(SichereDatei::ersetze(pfad, "alt"), QString());
        GehaltenerInhalt gehalten;
        SpeicherSchreiber schreiber({.erster = 1h, .hoechster = 1h, .grossAmEnde = f.frist});
        schreiber.reiche(pfad, gehalten.inhalt());
        const bool begonnen = gehalten.warteAufBeginn();
        if (f.neuererInhalt) schreiber.reiche(pfad, [] { return QByteArray("neu"); });
        // The end begins while the huge content is still being made.
        EXPECT_FALSE(schreiber.schliesseAb(0));
        gehalten.gibFrei();
        ASSERT_TRUE(begonnen);
        const qint64 ab = QFileInfo(geschriebenesLog()).size();
        ASSERT_TRUE(schreiber.schliesseAb(120000));
        const QByteArray danach = schreiberDatei(pfad);
        EXPECT_TRUE(danach == f.danach) << danach.size() << " bytes: " << danach.left(20).data();
        EXPECT_EQ(kopienVon(pfad), QStringList());
        const QString log = schreiberLogAb(ab);
        EXPECT_EQ(log.contains(QStringLiteral("FEHLER: Beim Beenden nicht gespeichert (") +
                               QString::fromUtf8(SichereDatei::abgebrochen) +
                               QStringLiteral("): ") + pfad),
                  !f.neuererInhalt)
            << log.toStdString();
        EXPECT_EQ(schreiber.fehler(pfad).has_value(), !f.neuererInhalt);
    }
}
