#include "Hilfen/PulseSitzung.h"
#include "Hilfen/Warten.h"
#include "Plattform/Audio/CanberraKlangspieler.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

// Event sounds on a private sound server: every sound reaches the server, and once it
// has ended no playback is left open there (a stream that stays keeps the server's
// output and our main thread busy for good).

namespace {

const QStringList namen = {QStringLiteral("bloom"), QStringLiteral("Tink"),
                           QStringLiteral("Pop"),   QStringLiteral("Glass"),
                           QStringLiteral("Ping"),  QStringLiteral("Bottle")};

QString datei(const QString& name) {
    return QStringLiteral(VOKAMI_KLANGORDNER "/") + name + QStringLiteral(".wav");
}

QStringList zeilen(const PulseSitzung& pulse, const char* was) {
    return pulse.pactl({QStringLiteral("list"), QStringLiteral("short"), QString::fromLatin1(was)})
        .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

class Klaenge : public ::testing::Test {
protected:
    PulseSitzung pulse;
    QTemporaryDir ordner;
    int stroeme() const { return int(zeilen(pulse, "sink-inputs").size()); }
};

TEST_F(Klaenge, JederKlangErreichtDenServerUndNichtsBleibtOffen) {
    ASSERT_TRUE(pulse.laeuft());
    CanberraKlangspieler spieler(ordner.path());
    for (int runde = 0; runde < 3; ++runde)
        for (const QString& name : namen)
            spieler.spiele(name, datei(name));
    // Each sound is kept as a sample on the server, so a dictation does not read files.
    EXPECT_EQ(zeilen(pulse, "samples").size(), namen.size())
        << zeilen(pulse, "samples").join('\n').toStdString();
    EXPECT_TRUE(warteBis([&] { return stroeme() == 0; }, 5000))
        << zeilen(pulse, "sink-inputs").join('\n').toStdString();
    // Nothing comes back on its own.
    warteBis([] { return false; }, 500);
    EXPECT_EQ(stroeme(), 0);
}

// Playing a sound again while it plays restarts it instead of adding a second playback.
TEST_F(Klaenge, GleicherKlangStartetNeuStattZuUeberlappen) {
    ASSERT_TRUE(pulse.laeuft());
    CanberraKlangspieler spieler(ordner.path());
    int hoechstens = 0;
    for (int i = 0; i < 5; ++i) {
        spieler.spiele(QStringLiteral("Glass"), datei(QStringLiteral("Glass")));
        hoechstens = std::max(hoechstens, stroeme());
    }
    EXPECT_LE(hoechstens, 1);
    EXPECT_TRUE(warteBis([&] { return stroeme() == 0; }, 60000));
}

// A file that does not exist and a theme sound that does not exist are skipped quietly.
TEST_F(Klaenge, FehlendeKlaengeWerdenUebersprungen) {
    ASSERT_TRUE(pulse.laeuft());
    CanberraKlangspieler spieler(ordner.path());
    spieler.spiele(QStringLiteral("fehlt"), ordner.filePath(QStringLiteral("fehlt.wav")));
    spieler.spiele(QStringLiteral("fehlt"), QStringLiteral(":/klaenge/fehlt.wav"));
    spieler.spiele(QStringLiteral("vokami-gibt-es-nicht"), QString());
    spieler.spiele(QStringLiteral("Pop"), datei(QStringLiteral("Pop")));
    EXPECT_EQ(zeilen(pulse, "samples").size(), 1);
    EXPECT_TRUE(warteBis([&] { return stroeme() == 0; }, 60000));
}

} // namespace
