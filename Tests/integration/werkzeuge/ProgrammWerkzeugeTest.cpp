#include "Werkzeugprobe.h"

#include "Plattform/Unix/Programmlauf.h"
#include "Vokami/Agent/KurzbefehlWerkzeuge.h"
#include "Vokami/Agent/SystemWerkzeuge.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <csignal>
#include <unistd.h>

namespace {

using A = Werkzeugausgabe;

// Whether a process of that group still runs (zombies waiting for their reaper do not).
bool gruppeLebt(qint64 gruppe) {
    for (const QString& p : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        QFile stat(QStringLiteral("/proc/") + p + QStringLiteral("/stat"));
        if (!stat.open(QIODevice::ReadOnly)) continue;
        const QByteArray zeile = stat.readAll();
        const QList<QByteArray> felder = zeile.mid(zeile.lastIndexOf(')') + 2).split(' ');
        if (felder.size() > 2 && felder[2].toLongLong() == gruppe && felder[0] != "Z") return true;
    }
    return false;
}

} // namespace

TEST(ShellWerkzeug, Befehle) {
    Nutzer nutzer;
    const auto w = SystemWerkzeuge::shellAusfuehren(nutzer.gate());
    struct Fall {
        QString befehl;
        A erwartet;
    };
    const Fall faelle[] = {
        {"printf '  a\\nb\\n'", A::ok("a\nb")},
        {"exit 3", A::ok("__FEHLER__Exit 3")},
        {"true", A::ok("Erledigt (keine Ausgabe).")},
        {"echo nur-fehler >&2; exit 1", A::ok("nur-fehler")},
        {"echo eins; echo zwei >&2; echo drei", A::ok("eins\nzwei\ndrei")},
        {"printf '\\377\\376'", A::ok("Erledigt (keine Ausgabe).")},
        {"head -c 10000 /dev/zero | tr '\\0' x", A::ok(QString(6000, u'x'))},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.befehl.toStdString());
        EXPECT_EQ(rufe(w, {{"befehl", f.befehl}}), f.erwartet);
    }
    // The cut counts what a reader sees: a thumb with its skin tone is one character.
    QString daumen;
    for (int i = 0; i < 6000; ++i)
        daumen += QStringLiteral("👍🏽");
    EXPECT_EQ(rufe(w, {{"befehl", "for i in $(seq 7000); do printf '👍🏽'; done"}}),
              A::ok(daumen));
    EXPECT_EQ(nutzer.fragen.front(), "Shell-Befehl ausführen:");
    EXPECT_EQ(nutzer.bloecke.front(), "printf '  a\\nb\\n'");

    EXPECT_EQ(rufe(w, {{"befehl", " \n\t "}}), A::fehler("Kein Befehl."));
    EXPECT_EQ(rufe(w, {{"befehl", 5}}), A::fehler("Kein Befehl."));
    EXPECT_EQ(nutzer.fragen.size(), std::ssize(faelle) + 1);

    QTemporaryDir ordner;
    nutzer.antwort = false;
    EXPECT_EQ(rufe(w, {{"befehl", "touch " + ordner.filePath("da")}}),
              A::ok("Vom Nutzer abgebrochen."));
    EXPECT_FALSE(QFile::exists(ordner.filePath("da")));
}

// "Start it in the background": the tool returns when the shell exits, and what the
// command left running goes on, in a session of its own, writing to nowhere (its writes
// neither block nor end it).
TEST(ShellWerkzeug, HintergrundkindUeberlebtInEigenerSitzung) {
    Nutzer nutzer;
    QTemporaryDir ordner;
    const QString spur = ordner.filePath("spur");
    const auto w = SystemWerkzeuge::shellAusfuehren(nutzer.gate());
    const A a = rufe(w,
                     {{"befehl", "(while :; do echo tick; echo x >> '" + spur +
                                     "'; sleep 0.02; done) & echo $!; echo fertig"}},
                     20000);
    ASSERT_EQ(a.art, A::Art::ok) << a;
    // What the child wrote before the shell was done comes with the answer.
    QStringList zeilen = a.text.split(u'\n');
    zeilen.removeAll("tick");
    ASSERT_EQ(zeilen.size(), 2) << a;
    EXPECT_EQ(zeilen[1], "fertig");
    bool ok = false;
    const qint64 kind = zeilen[0].toLongLong(&ok);
    ASSERT_TRUE(ok) << a;
    const auto stat = [](qint64 pid) {
        QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!f.open(QIODevice::ReadOnly)) return QList<QByteArray>();
        const QByteArray zeile = f.readAll();
        return zeile.mid(zeile.lastIndexOf(')') + 2).split(' ');
    };
    // Still writing, long after the tool returned: many more lines than before.
    const auto zeilenDa = [&] {
        QFile f(spur);
        return f.open(QIODevice::ReadOnly) ? f.readAll().count('\n') : 0;
    };
    const qsizetype anfangs = zeilenDa();
    EXPECT_TRUE(warteBis([&] { return zeilenDa() > anfangs + 20; }, 30000));
    const QList<QByteArray> felder = stat(kind);
    ASSERT_GT(felder.size(), 3);
    EXPECT_NE(felder[0], "Z");
    const qint64 sitzung = felder[3].toLongLong();
    EXPECT_NE(sitzung, static_cast<qint64>(::getsid(0)));
    ::kill(-static_cast<pid_t>(felder[2].toLongLong()), SIGKILL);
    EXPECT_TRUE(warteBis([&] { return stat(kind).value(0, "Z") == "Z"; }, 10000));
}

// Also the shell's group ends at the time-out, background children included.
TEST(ShellWerkzeug, ZeitueberschreitungEndetAuchMitHintergrund) {
    const Programmergebnis e =
        Programmlauf::fuehreAus("/bin/sh", {"-c", "(sleep 100) & echo $$; sleep 100"}, 500, {},
                                Programmlauf::Zurueckgelassenes::lassen);
    EXPECT_TRUE(e.zeitueberschritten);
    EXPECT_FALSE(gruppeLebt(e.ausgabe.trimmed().toLongLong()));
}

TEST(Programmlauf, ZeitueberschreitungBeendetDieGanzeGruppe) {
    const Programmergebnis e = Programmlauf::fuehreAus(
        "/bin/sh", {"-c", "echo vorher; (sleep 100; echo nie) & echo $$; sleep 100"}, 500);
    EXPECT_TRUE(e.gestartet);
    EXPECT_TRUE(e.zeitueberschritten);
    EXPECT_FALSE(e.erfolgreich());
    const QList<QByteArray> zeilen = e.ausgabe.trimmed().split('\n');
    ASSERT_EQ(zeilen.size(), 2) << e.ausgabe.toStdString();
    EXPECT_EQ(zeilen[0], "vorher");
    EXPECT_FALSE(gruppeLebt(zeilen[1].toLongLong()));
}

TEST(Programmlauf, EingabeStartfehlerUndStatus) {
    const QByteArray gross(1 << 20, 'e'); // more than a pipe holds
    const Programmergebnis katze = Programmlauf::fuehreAus("cat", {}, 10000, gross);
    EXPECT_TRUE(katze.erfolgreich());
    EXPECT_EQ(katze.ausgabe, gross);

    const Programmergebnis fehlt = Programmlauf::fuehreAus("/gibt/es/nicht", {}, 1000);
    EXPECT_FALSE(fehlt.gestartet);
    EXPECT_FALSE(fehlt.startfehler.isEmpty());

    const Programmergebnis signal = Programmlauf::fuehreAus("/bin/sh", {"-c", "kill -9 $$"}, 5000);
    EXPECT_EQ(signal.status, 128 + 9);
    // Output that closes early does not end the wait for the program.
    const Programmergebnis zu =
        Programmlauf::fuehreAus("/bin/sh", {"-c", "exec >&-; exec 2>&-; sleep 0.3; exit 4"}, 5000);
    EXPECT_FALSE(zu.zeitueberschritten);
    EXPECT_EQ(zu.status, 4);
}

class Kurzbefehle : public ::testing::Test {
protected:
    Nutzer nutzer;
    QString ordner = KurzbefehlWerkzeuge::kurzbefehlOrdner();

    void SetUp() override { QDir().mkpath(ordner); }
    void TearDown() override { QDir(ordner).removeRecursively(); }
    void skript(const QString& name, const QByteArray& text, bool ausfuehrbar = true) {
        QFile f(ordner + u'/' + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\n" + text + "\n");
        f.close();
        if (ausfuehrbar) f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
    }
};

TEST_F(Kurzbefehle, ListeUndAusfuehrung) {
    EXPECT_EQ(rufe(KurzbefehlWerkzeuge::shortcutsListe(), {}),
              A::fehler("Keine Shortcuts gefunden."));
    skript("Gruss", "printf 'Hallo %s' \"$(cat)\"");
    skript("Still", "exit 0");
    skript("Kaputt", "echo 'geht nicht' >&2; exit 2");
    skript("Stumm kaputt", "exit 7");
    skript("nur-text", "echo nie", false);
    skript(".versteckt", "echo nie");
    EXPECT_EQ(rufe(KurzbefehlWerkzeuge::shortcutsListe(), {}),
              A::ok("Gruss\nKaputt\nStill\nStumm kaputt"));

    const auto w = KurzbefehlWerkzeuge::shortcutAusfuehren(nutzer.gate());
    struct Fall {
        QString name, eingabe;
        A erwartet;
    };
    const Fall faelle[] = {
        {" Gruss ", "Welt ü", A::ok("Hallo Welt ü")},
        {"Gruss", "", A::ok("Hallo")},
        {"Still", "x", A::ok("Shortcut „Still“ ausgeführt.")},
        {"Kaputt", "", A::fehler("Shortcut „Kaputt“ fehlgeschlagen (Exit 2): geht nicht")},
        {"Stumm kaputt", "", A::fehler("Shortcut „Stumm kaputt“ fehlgeschlagen (Exit 7)")},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name.toStdString());
        EXPECT_EQ(rufe(w, {{"name", f.name}, {"eingabe", f.eingabe}}), f.erwartet);
    }
    EXPECT_EQ(nutzer.fragen.front(), "Shortcut ausführen: „Gruss“?");

    // Only listed names run, and nothing is asked for the others.
    const qsizetype gefragt = nutzer.fragen.size();
    for (const char* name :
         {"nur-text", ".versteckt", "../kurzbefehle/Gruss", "/bin/true", "gruss"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(
            rufe(w, {{"name", name}, {"eingabe", ""}}),
            A::fehler(QStringLiteral("Shortcut „%1“ nicht gefunden. Nutze shortcuts_liste für "
                                     "die Namen.")
                          .arg(QString::fromUtf8(name))));
    }
    EXPECT_EQ(rufe(w, {{"name", "  "}}), A::fehler("Kein Shortcut-Name."));
    EXPECT_EQ(nutzer.fragen.size(), gefragt);

    nutzer.antwort = false;
    skript("Spur", "touch \"$0.lief\"");
    EXPECT_EQ(rufe(w, {{"name", "Spur"}, {"eingabe", ""}}),
              A::ok("Vom Nutzer abgebrochen — Shortcut nicht ausgeführt."));
    EXPECT_FALSE(QFile::exists(ordner + "/Spur.lief"));
}

// A program that does not read its input: the write into its closed pipe fails and the
// run goes on; it does not end the caller, whose process need not ignore SIGPIPE. The
// program stops the caller, waits until the kernel shows it stopped, drains the pipe and
// closes it before letting the caller go on, so the next write meets a pipe with room and
// no reader.
TEST(Programmlauf, EingabeOhneLeserBeendetNichtDenAufrufer) {
    ASSERT_NE(std::signal(SIGPIPE, SIG_DFL), SIG_ERR);
    const QByteArray gross(1 << 20, 'e');
    const Programmergebnis e = Programmlauf::fuehreAus(
        "/bin/sh",
        {"-c", "kill -STOP $PPID; "
               "until [ \"$(sed 's/.*) //' /proc/$PPID/stat | cut -d' ' -f1)\" = T ]; do "
               "sleep 0.01; done; "
               "dd iflag=nonblock bs=65536 of=/dev/null 2>/dev/null; exec 0<&-; "
               "kill -CONT $PPID; echo fertig"},
        10000, gross);
    EXPECT_TRUE(e.erfolgreich());
    EXPECT_EQ(e.ausgabe, "fertig\n");
    sigset_t wartend;
    sigpending(&wartend);
    EXPECT_EQ(sigismember(&wartend, SIGPIPE), 0);
}
