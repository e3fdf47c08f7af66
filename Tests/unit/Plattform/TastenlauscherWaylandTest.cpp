/*
 * Sets up a key listener in a session declared as Wayland and expects starte to refuse, with the
 * reason once in the log, although rules and game mode were set before.
 */
#include "Hilfen/GeschriebenesLog.h"
#include "Plattform/Tastenlauscher.h"
#include "Plattform/X11/EigeneEingabe.h"
#include "VokamiCore/Grundlagen/DateiLog.h"

#include <QFile>

#include <gtest/gtest.h>

// Under Wayland no program sees the others' keys: one log line, no global hotkeys, and
// everything else keeps working.
TEST(Tastenlauscher, UnterWaylandKeineGlobalenHotkeys) {
    const QByteArray vorher = qgetenv("XDG_SESSION_TYPE");
    qputenv("XDG_SESSION_TYPE", "wayland");
    // Lines from earlier tests would spoil the count of exactly one.
    QFile::remove(geschriebenesLog());
    EigeneEingabe eigene;
    auto lauscher = erzeugeTastenlauscher(eigene);
    lauscher->setzeRegeln({{59, 0, true}});
    lauscher->setzeGameMode(true);
    EXPECT_FALSE(lauscher->starte());
    // Put back before the ASSERT below, which leaves the test at once on failure.
    qputenv("XDG_SESSION_TYPE", vorher);

    QFile datei(geschriebenesLog());
    ASSERT_TRUE(datei.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(datei.readAll())
                  .count(QStringLiteral("FEHLER: HotkeyTap: konnte nicht erstellt werden "
                                        "(Wayland-Sitzung: keine globalen Hotkeys)")),
              1);
}
