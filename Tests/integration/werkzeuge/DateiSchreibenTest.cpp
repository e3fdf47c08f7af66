// Writing files with the agent's file tool: text only, in the home folder only, after a
// question that names the path; a full disk leaves the old file whole.
#include "PrivatesHeim.h"

#include "Vokami/Agent/DateiWerkzeuge.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>
#include <sys/mount.h>

namespace {

using A = Werkzeugausgabe;

class DateiWerkzeuge : public PrivatesHeim {};

} // namespace

TEST_F(DateiWerkzeuge, SchreibenNurTextImHeimUndFragtMitPfad) {
    const auto w = ::DateiWerkzeuge::dateiSchreiben(nutzer.gate());
    ordner("Desktop");
    EXPECT_EQ(rufe(w, {{"pfad", " ~/Desktop/notiz.txt "}, {"inhalt", "a👍🏽b"}}),
              A::ok("Datei geschrieben: ~/Desktop/notiz.txt (3 Zeichen)."));
    EXPECT_EQ(lies(p("Desktop/notiz.txt")), "a👍🏽b");
    EXPECT_EQ(rufe(w, {{"pfad", p("Desktop/notiz.txt")}, {"inhalt", ""}}),
              A::ok("Datei geschrieben: ~/Desktop/notiz.txt (0 Zeichen)."));
    EXPECT_EQ(lies(p("Desktop/notiz.txt")), "");
    EXPECT_EQ(nutzer.fragen, (QStringList{"Neue Datei anlegen: „~/Desktop/notiz.txt“?",
                                          "Datei überschreiben: „~/Desktop/notiz.txt“?"}));

    nutzer.antwort = false;
    datei("Desktop/alt.md", "bleibt");
    EXPECT_EQ(rufe(w, {{"pfad", "~/Desktop/alt.md"}, {"inhalt", "neu"}}),
              A::ok("Vom Nutzer abgebrochen — nichts geschrieben."));
    EXPECT_EQ(lies(p("Desktop/alt.md")), "bleibt");
    EXPECT_EQ(nutzer.fragen.size(), 3);

    // Refused without a question: outside the home folder, also through a link, and
    // anything but the text formats.
    QTemporaryDir draussen;
    QFile::link(draussen.path(), p("Ausgang"));
    {
        QFile ziel(draussen.filePath("ziel.txt"));
        ASSERT_TRUE(ziel.open(QIODevice::WriteOnly));
    }
    QFile::link(draussen.filePath("ziel.txt"), p("Desktop/verweis.txt"));
    nutzer.antwort = true;
    const A nurHeim = A::fehler("Nur ins Home-Verzeichnis schreiben.");
    const A nurText = A::fehler("Nur Textdateien (txt/md/csv/code …), keine Binärformate.");
    const struct {
        QString pfad;
        A erwartet;
    } faelle[] = {
        {draussen.filePath("x.txt"), nurHeim}, {"~/Ausgang/x.txt", nurHeim},
        {"~/Desktop/verweis.txt", nurHeim},    {"~/../x.txt", nurHeim},
        {"~/Desktop/bild.pdf", nurText},       {"~/Desktop/ohne", nurText},
        {"", A::fehler("Pfad/Inhalt fehlt.")},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.pfad.toStdString());
        EXPECT_EQ(rufe(w, {{"pfad", f.pfad}, {"inhalt", "x"}}), f.erwartet);
    }
    EXPECT_EQ(rufe(w, {{"pfad", "~/Desktop/a.txt"}}), A::fehler("Pfad/Inhalt fehlt."));
    EXPECT_EQ(nutzer.fragen.size(), 3);
    EXPECT_EQ(lies(draussen.filePath("ziel.txt")), "");
    EXPECT_FALSE(QFile::exists(draussen.filePath("x.txt")));
}

// On a full file system the write fails as a failure, and the old file stays whole: no
// empty or cut file, no debris. Once there is room again the next write goes through.
TEST_F(DateiWerkzeuge, VollePlatteLaesstDieAlteDateiGanz) {
    const QString voll = ordner("Voll");
    ASSERT_EQ(
        ::mount("tmpfs", QFile::encodeName(voll).constData(), "tmpfs", 0, "size=64k,mode=0700"), 0)
        << "tmpfs einhängen: " << std::strerror(errno) << " (der Test braucht root)";
    struct Aushaengen {
        QByteArray pfad;
        ~Aushaengen() { ::umount2(pfad.constData(), MNT_DETACH); }
    } aushaengen{QFile::encodeName(voll)};
    datei("Voll/notiz.txt", "alter Inhalt");
    {
        QFile fueller(p("Voll/fueller"));
        ASSERT_TRUE(fueller.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        const QByteArray block(4096, 'f');
        while (fueller.write(block) == block.size()) {
        }
    }
    const auto w = ::DateiWerkzeuge::dateiSchreiben(nutzer.gate());
    const A voller = rufe(w, {{"pfad", "~/Voll/notiz.txt"}, {"inhalt", "neuer Inhalt"}});
    EXPECT_EQ(voller.art, A::Art::fehler) << voller;
    EXPECT_TRUE(voller.text.startsWith("Schreiben fehlgeschlagen: ")) << voller;
    EXPECT_EQ(lies(p("Voll/notiz.txt")), "alter Inhalt");
    EXPECT_EQ(QDir(voll).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              (QStringList{"fueller", "notiz.txt"}));

    ASSERT_TRUE(QFile::remove(p("Voll/fueller")));
    EXPECT_EQ(rufe(w, {{"pfad", "~/Voll/notiz.txt"}, {"inhalt", "neuer Inhalt"}}),
              A::ok("Datei geschrieben: ~/Voll/notiz.txt (12 Zeichen)."));
    EXPECT_EQ(lies(p("Voll/notiz.txt")), "neuer Inhalt");
}
