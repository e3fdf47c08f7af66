#include "VokamiCore/Einstellungen/SpeicherSchreiber.h"

#include "Hilfen/TestUmgebung.h"

#include <QFile>

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>

// While one file is being written, handing over never waits: the files are written in the
// order they were handed over, and of the contents of one file that queued up meanwhile
// only the newest is written.
TEST(SpeicherSchreiber, InDerReiheUndNurDasNeuesteJeDatei) {
    auto& schreiber = SpeicherSchreiber::instanz();
    const QString a = TestUmgebung::wurzel() + QStringLiteral("/reihe-a.json");
    const QString b = TestUmgebung::wurzel() + QStringLiteral("/reihe-b.json");
    std::mutex sperre;
    std::condition_variable weiter;
    bool frei = false;
    QStringList erzeugt;
    const auto inhalt = [&](const char* name, bool warten = false) {
        return [&, name, warten] {
            std::unique_lock lock(sperre);
            if (warten) weiter.wait(lock, [&] { return frei; });
            erzeugt.append(QString::fromLatin1(name));
            return QByteArray(name);
        };
    };
    schreiber.reiche(a, inhalt("a1", true)); // holds the writer until released
    schreiber.reiche(b, inhalt("b1"));
    schreiber.reiche(a, inhalt("a2"));
    schreiber.reiche(a, inhalt("a3"));
    EXPECT_FALSE(schreiber.warte(50)) << "the first is still being made";
    {
        std::lock_guard lock(sperre);
        frei = true;
    }
    weiter.notify_all();
    ASSERT_TRUE(schreiber.warte(10000));
    EXPECT_EQ(erzeugt, (QStringList{"a1", "b1", "a3"}));
    const auto lies = [](const QString& pfad) {
        QFile f(pfad);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    EXPECT_EQ(lies(a), QByteArray("a3"));
    EXPECT_EQ(lies(b), QByteArray("b1"));
    EXPECT_FALSE(schreiber.fehler(a).has_value());
}
