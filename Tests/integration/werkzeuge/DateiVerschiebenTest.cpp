// Moving, renaming and the Trash with the agent's file tools: nothing is ever replaced,
// and a trashed file lands where freedesktop trash tools find it.
#include "PrivatesHeim.h"

#include "Hilfen/KleinesDateisystem.h"
#include "Vokami/Agent/DateiWerkzeuge.h"

#include <QFile>
#include <QProcess>
#include <QUrl>

#include <unistd.h>

namespace {

using A = Werkzeugausgabe;

// Runs the agent's move, rename and trash tools on real files under a test home folder and
// compares the answer, the questions asked and what is left on disk. Each tool is built with the
// gate of nutzer, which logs its questions in fragen and answers them by antwort, so a test sets
// antwort before a call and reads fragen after it. The log and the files carry over from call to
// call within a test, so later steps depend on earlier ones. Tools are written with a leading ::
// because inside a test the plain name means this fixture.
class DateiWerkzeuge : public PrivatesHeim {};

} // namespace

TEST_F(DateiWerkzeuge, VerschiebenUndUmbenennenErsetzenNie) {
    const auto schieben = ::DateiWerkzeuge::dateiVerschieben(nutzer.gate());
    const auto umbenennen = ::DateiWerkzeuge::dateiUmbenennen(nutzer.gate());
    datei("Desktop/a.txt", "A");
    ordner("Archiv");
    // ~/Archiv is an existing folder, so the source's name is appended: the file lands at
    // Archiv/a.txt.
    EXPECT_EQ(rufe(schieben, {{"quelle", "~/Desktop/a.txt"}, {"ziel", "~/Archiv"}}),
              A::ok("Verschoben nach " + p("Archiv/a.txt") + "."));
    EXPECT_EQ(lies(p("Archiv/a.txt")), "A");
    // Nothing exists at ~/Desktop/b.txt, so the target is taken as the full new path and the move
    // renames too.
    EXPECT_EQ(rufe(schieben, {{"quelle", "~/Archiv/a.txt"}, {"ziel", "~/Desktop/b.txt"}}),
              A::ok("Verschoben nach " + p("Desktop/b.txt") + "."));
    EXPECT_EQ(nutzer.fragen, (QStringList{"Verschieben: ~/Desktop/a.txt → ~/Archiv/a.txt?",
                                          "Verschieben: ~/Archiv/a.txt → ~/Desktop/b.txt?"}));

    // An existing destination stays as it is, and so does the source.
    datei("Desktop/c.txt", "C");
    // b.txt still holds "A" from the move above, so the differing contents would show a replaced
    // file.
    const A besetzt = rufe(schieben, {{"quelle", "~/Desktop/c.txt"}, {"ziel", "~/Desktop/b.txt"}});
    EXPECT_EQ(besetzt, A::fehler("Verschieben fehlgeschlagen: Ziel existiert bereits"));
    EXPECT_EQ(lies(p("Desktop/b.txt")), "A");
    EXPECT_EQ(lies(p("Desktop/c.txt")), "C");
    EXPECT_EQ(rufe(umbenennen, {{"pfad", "~/Desktop/c.txt"}, {"neuer_name", "b.txt"}}),
              A::fehler("Umbenennen fehlgeschlagen: Ziel existiert bereits"));
    EXPECT_EQ(lies(p("Desktop/b.txt")), "A");
    EXPECT_EQ(lies(p("Desktop/c.txt")), "C");

    // Blanks around the new name are trimmed: "  d.txt " becomes d.txt on disk, in the answer and
    // in the question.
    EXPECT_EQ(rufe(umbenennen, {{"pfad", "~/Desktop/c.txt"}, {"neuer_name", "  d.txt "}}),
              A::ok("Umbenannt in d.txt."));
    EXPECT_EQ(lies(p("Desktop/d.txt")), "C");
    EXPECT_EQ(nutzer.fragen.last(), "Umbenennen: ~/Desktop/c.txt → d.txt?");

    // The count is taken here so the three malformed calls below can be shown to end before any
    // question.
    const qsizetype gefragt = nutzer.fragen.size();
    EXPECT_EQ(rufe(umbenennen, {{"pfad", "~/Desktop/d.txt"}, {"neuer_name", "../../weg.txt"}}),
              A::fehler("Ungültiger Name: nur ein Dateiname, kein Pfad."));
    EXPECT_EQ(rufe(umbenennen, {{"pfad", "~/Desktop/d.txt"}, {"neuer_name", " "}}),
              A::fehler("Pfad/Name fehlt."));
    EXPECT_EQ(rufe(schieben, {{"quelle", "~/Desktop/d.txt"}}), A::fehler("Quelle/Ziel fehlt."));
    EXPECT_EQ(nutzer.fragen.size(), gefragt);

    // A "no" from the user is an ok answer, not an error, and must leave the file where it was.
    nutzer.antwort = false;
    EXPECT_EQ(rufe(schieben, {{"quelle", "~/Desktop/d.txt"}, {"ziel", "~/Archiv"}}),
              A::ok("Vom Nutzer abgebrochen."));
    EXPECT_EQ(rufe(umbenennen, {{"pfad", "~/Desktop/d.txt"}, {"neuer_name", "e.txt"}}),
              A::ok("Vom Nutzer abgebrochen."));
    EXPECT_EQ(lies(p("Desktop/d.txt")), "C");
    EXPECT_FALSE(QFile::exists(p("Archiv/d.txt")));
    EXPECT_FALSE(QFile::exists(p("Desktop/e.txt")));

    // With antwort still false, a question would end in the cancel answer instead of a failed
    // move.
    nutzer.antwort = true;
    const A fehlt = rufe(schieben, {{"quelle", "~/weg.txt"}, {"ziel", "~/Archiv"}});
    EXPECT_EQ(fehlt.art, A::Art::fehler);
    EXPECT_TRUE(fehlt.text.startsWith("Verschieben fehlgeschlagen: ")) << fehlt;
}

TEST_F(DateiWerkzeuge, PapierkorbLandetImFreedesktopPapierkorb) {
    const auto w = ::DateiWerkzeuge::dateiPapierkorb(nutzer.gate());
    EXPECT_EQ(rufe(w, {{"pfad", "~/fehlt.txt"}}), A::fehler("Nicht gefunden: " + p("fehlt.txt")));
    EXPECT_EQ(rufe(w, {}), A::fehler("Kein Pfad."));
    EXPECT_TRUE(nutzer.fragen.isEmpty());

    datei("Desktop/alt.txt", "weg damit");
    nutzer.antwort = false;
    EXPECT_EQ(rufe(w, {{"pfad", "~/Desktop/alt.txt"}}), A::ok("Vom Nutzer abgebrochen."));
    EXPECT_TRUE(QFile::exists(p("Desktop/alt.txt")));

    nutzer.antwort = true;
    EXPECT_EQ(rufe(w, {{"pfad", "~/Desktop/alt.txt"}}), A::ok("„alt.txt“ in den Papierkorb."));
    // The declined and the accepted call each ask, hence the same question twice.
    EXPECT_EQ(nutzer.fragen, (QStringList{"In den Papierkorb: „~/Desktop/alt.txt“?",
                                          "In den Papierkorb: „~/Desktop/alt.txt“?"}));
    EXPECT_FALSE(QFile::exists(p("Desktop/alt.txt")));

    // An independent program has to find the entry, listed by its original path. If it cannot
    // start or overruns 30 seconds, the wait returns false and the test stops.
    QProcess liste;
    liste.start(QStringLiteral("trash-list"), {});
    ASSERT_TRUE(liste.waitForFinished(30000));
    const QString ausgabe = QString::fromUtf8(liste.readAllStandardOutput());
    EXPECT_TRUE(ausgabe.contains(p("Desktop/alt.txt"))) << ausgabe.toStdString();
}

// A file on another file system (a stick mounted in the home folder) goes to the trash
// at the top of that file system, with its info file, where trash tools find it.
TEST_F(DateiWerkzeuge, PapierkorbAufAnderemDateisystem) {
    const QString stick = p("Stick");
    const KleinesDateisystem fs(stick, 1024);
    // Without the mount, Stick would be an ordinary folder on the home file system and the test
    // would prove nothing about a second one.
    ASSERT_TRUE(fs.laeuft()) << fs.fehler().toStdString();
    datei("Stick/Fotos/bild 1.txt", "Bild");
    EXPECT_EQ(rufe(::DateiWerkzeuge::dateiPapierkorb(nutzer.gate()),
                   {{"pfad", "~/Stick/Fotos/bild 1.txt"}}),
              A::ok("„bild 1.txt“ in den Papierkorb."));
    // For user id 1000 this is Stick/.Trash-1000.
    const QString korb = stick + QStringLiteral("/.Trash-%1").arg(::getuid());
    EXPECT_FALSE(QFile::exists(p("Stick/Fotos/bild 1.txt")));
    EXPECT_EQ(lies(korb + "/files/bild 1.txt"), "Bild");
    // Qt reports the owner's rights again as User flags when the owner is the caller, so mode 0700
    // gives six flags. Equality also rules out rights for group and others.
    EXPECT_EQ(QFileInfo(korb).permissions(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                 QFileDevice::ExeOwner | QFileDevice::ReadUser |
                                                 QFileDevice::WriteUser | QFileDevice::ExeUser);
    const QByteArray info = lies(korb + "/info/bild 1.txt.trashinfo");
    // Slashes stay while the blank is encoded, so the path ends in bild%201.txt. The date varies
    // by run, so only its key is compared.
    EXPECT_TRUE(info.startsWith(
        "[Trash Info]\nPath=" + QUrl::toPercentEncoding(p("Stick/Fotos/bild 1.txt"), "/") +
        "\nDeletionDate="))
        << info.toStdString();
    // A second file of the same name gets a name of its own.
    datei("Stick/Fotos/bild 1.txt", "Bild 2");
    EXPECT_EQ(rufe(::DateiWerkzeuge::dateiPapierkorb(nutzer.gate()),
                   {{"pfad", "~/Stick/Fotos/bild 1.txt"}}),
              A::ok("„bild 1.txt“ in den Papierkorb."));
    EXPECT_EQ(lies(korb + "/files/bild 1.txt"), "Bild");
    // The number follows the whole name, and the info file takes the same stem, which keeps the
    // pair together.
    EXPECT_EQ(lies(korb + "/files/bild 1.txt.2"), "Bild 2");
    EXPECT_TRUE(QFile::exists(korb + "/info/bild 1.txt.2.trashinfo"));
}
