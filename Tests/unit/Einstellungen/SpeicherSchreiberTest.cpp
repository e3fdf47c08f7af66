#include "VokamiCore/Einstellungen/SpeicherSchreiber.h"

#include "Hilfen/TestUmgebung.h"

#include <QFile>

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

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
