/*
 * Checks how SystemWerkzeuge turns a command text into an argument list or an error, and a
 * program's result into one string. The first test loops over a table of independent rows. The
 * second changes a single result step by step, so its checks depend on their order.
 */
#include "Vokami/Agent/SystemWerkzeuge.h"

#include <gtest/gtest.h>

// What the model writes becomes one method call on the session bus, or a refusal; the
// values always follow "--", so none of them is taken for an option of gdbus.
TEST(DbusAufruf, ArgumenteWerdenGeprueft) {
    // The head each accepted row must yield, however the input spelled it (-d, --dest= or a
    // leading "gdbus call --session").
    const QStringList kopf{"call",          "--session", "--dest",   "org.x.App",
                           "--object-path", "/org/x",    "--method", "org.x.App.Tu"};
    struct Fall {
        const char* text;
        QStringList werte; // after "--"; empty with fehler
        // nullptr marks an accepted row; otherwise a fragment the error must contain, not its full
        // text.
        const char* fehler;
    };
    const Fall faelle[] = {
        {"--dest org.x.App --object-path /org/x --method org.x.App.Tu", {}, nullptr},
        {"gdbus call --session -d org.x.App -o /org/x -m org.x.App.Tu 'Hallo Welt' -5 42",
         {"Hallo Welt", "-5", "42"},
         nullptr},
        {"-d org.x.App -o /org/x -m org.x.App.Tu \"a \\\"b\\\"\" c\\ d 'x; rm -rf ~'",
         {"a \"b\"", "c d", "x; rm -rf ~"},
         nullptr},
        {"--dest=org.x.App --object-path=/org/x --method=org.x.App.Tu -- --system",
         {"--system"},
         nullptr},
        {"--system --dest org.x.App --object-path /org/x --method org.x.App.Tu",
         {},
         "Option „--system“ ist nicht erlaubt."},
        {"--address unix:path=/x --dest org.x.App --object-path /org/x --method org.x.App.Tu",
         {},
         "Option „--address“ ist nicht erlaubt."},
        {"--dest org.x.App --method org.x.App.Tu", {}, "Unvollständiger D-Bus-Aufruf"},
        {"rm -rf /", {}, "Option „-rf“ ist nicht erlaubt."},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.text);
        const auto a = SystemWerkzeuge::dbusAufruf(QString::fromUtf8(f.text));
        if (f.fehler) {
            EXPECT_TRUE(a.fehler.contains(QString::fromUtf8(f.fehler))) << a.fehler.toStdString();
            EXPECT_TRUE(a.argumente.isEmpty());
            continue;
        }
        EXPECT_TRUE(a.fehler.isEmpty());
        EXPECT_EQ(a.argumente, kopf + QStringList{"--"} + f.werte);
    }
}

TEST(ProzessAusgabe, MarkeNurBeiStartfehlerOderStummemFehlschlag) {
    Programmergebnis e;
    e.startfehler = "No such file or directory";
    EXPECT_EQ(SystemWerkzeuge::prozessAusgabe(e), "__FEHLER__No such file or directory");
    // startfehler stays set, so this also shows that the exit status decides once the program has
    // started.
    e.gestartet = true;
    e.status = 3;
    EXPECT_EQ(SystemWerkzeuge::prozessAusgabe(e), "__FEHLER__Exit 3");
    // Status is still 3, but with output present the trimmed text replaces the marker.
    e.ausgabe = "  kaputt\n";
    EXPECT_EQ(SystemWerkzeuge::prozessAusgabe(e), "kaputt");
    e.status = 0;
    // These two bytes are not valid UTF-8; with status 0 the result is empty and carries no
    // marker.
    e.ausgabe = "\xff\xfe";
    EXPECT_EQ(SystemWerkzeuge::prozessAusgabe(e), "");
}
