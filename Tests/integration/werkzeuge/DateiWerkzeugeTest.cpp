/*
 * Runs the file tools (search, list, open, read, write, move, rename, trash) against real files in
 * a temporary home folder and compares their answers word for word. A test builds its files,
 * creates a tool from a confirmation gate, calls it through rufe with JSON arguments, then checks
 * three things: the answer, the questions the gate recorded and the state on disk. The early tests
 * cover one tool at a time; the later ones send several tools at protected places, through links,
 * and swap links while a question is open. Expected texts are the tools' German wording, so a
 * changed message has to be changed here too. Some tests need more than a temporary folder: one
 * mounts a tmpfs and needs root, another starts the trash-list program.
 */
#include "Werkzeugprobe.h"

#include "Hilfen/KleinesDateisystem.h"
#include "Hilfen/Ordnerabbild.h"

#include "Vokami/Agent/DateiWerkzeuge.h"
#include "Vokami/Agent/Dateipfade.h"
#include "Vokami/Agent/Werkzeugausstattung.h"
#include "VokamiCore/Einstellungen/Einstellungen.h"
#include "VokamiCore/Einstellungen/PfadAlias.h"
#include "VokamiCore/Einstellungen/Speicher.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>
#include <QUuid>

#include <cerrno>
#include <cstring>
#include <sys/mount.h>
#include <unistd.h>

namespace {

using A = Werkzeugausgabe;

// A private home folder for each test, set as $HOME (the tools read it on every call).
class DateiWerkzeuge : public ::testing::Test {
protected:
    QTemporaryDir heim;
    // Read while the fixture is constructed, which is before SetUp() replaces $HOME, so it holds
    // the value TearDown() has to put back.
    QByteArray altesHeim = qgetenv("HOME");
    // Plays the user: gate() is what the tools ask, fragen collects the question texts in order,
    // and antwort is the reply for the questions that follow. Tests flip antwort between calls,
    // and the tool created earlier sees the new reply.
    Nutzer nutzer;

    void SetUp() override { qputenv("HOME", QFile::encodeName(heim.path())); }
    void TearDown() override {
        qputenv("HOME", altesHeim);
        QFile::remove(userDirs());
    }

    // Worked out on every call because Qt derives the folder from XDG_CONFIG_HOME or, where that
    // is unset, from $HOME, and both can change during a test.
    static QString userDirs() {
        return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
               QStringLiteral("/user-dirs.dirs");
    }
    // Joins text and resolves nothing, so links and ".." in the argument reach the tool exactly as
    // the test wrote them. The argument has to be relative; an absolute one would simply be
    // appended to the home folder.
    QString p(const QString& relativ) const { return heim.path() + u'/' + relativ; }
    // Creates missing parent folders and replaces an existing file's content, since WriteOnly
    // truncates. The data is flushed and the file closed when f goes out of scope, so a tool
    // called afterwards sees the full content. It returns the absolute path, which lets tables of
    // cases create their files while they are being initialised.
    QString datei(const QString& relativ, const QByteArray& inhalt = "x") const {
        const QString pfad = p(relativ);
        QDir().mkpath(QFileInfo(pfad).absolutePath());
        QFile f(pfad);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(inhalt);
        return pfad;
    }
    QString ordner(const QString& relativ) const {
        QDir().mkpath(p(relativ));
        return p(relativ);
    }
    // An unreadable or missing file gives the marker "(fehlt)", while an empty file gives "".
    // Tests can therefore tell a deleted file from an emptied one with a single comparison, as the
    // trash case of the link swapping test does.
    static QByteArray lies(const QString& pfad) {
        QFile f(pfad);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(fehlt)");
    }
};

// The temporary Einstellungen writes the alias into the shared in-memory store and is gone after
// that statement; the returned pointer keeps the store itself alive for the tool that gets it.
std::shared_ptr<Speicher> speicherMitAlias(const QString& name, const QString& pfad) {
    auto s = Speicher::imSpeicher();
    PfadAlias a;
    a.id = QUuid::createUuid();
    a.name = name;
    a.pfad = pfad;
    Einstellungen(s).setze(Einst::verzeichnisAliase, {a});
    return s;
}

// Splitting an empty text gives one empty line, not zero lines, so a size check on this list
// cannot by itself show that an answer was empty.
QStringList zeilen(const A& a) {
    return a.text.split(u'\n');
}

// The refusal that names the protected place ("~/.ssh"); `was`: "gelesen" or "verändert".
A geschuetzt(const QString& ort, const QString& was) {
    // The full sentence is built here because the tests compare whole answers; only the place and
    // the verb vary between cases.
    return A::fehler("Geschützter Ort „" + ort +
                     "“ (Schlüssel, Passwörter, Anmelde- und Startdateien oder Vokamis eigene "
                     "Dateien) — wird nicht " +
                     was + ".");
}

// Expected for a path with too many links whatever it leads to. The tests ask for this same answer
// on keys and on ordinary notes, so the limit takes precedence over the refusal that names a
// place.
const A zuVieleVerweise =
    A::fehler("Zu viele symbolische Verweise im Pfad (mehr als 40) — abgelehnt.");

} // namespace

TEST_F(DateiWerkzeuge, SuchenFindetNachTeilnamenImRichtigenOrdner) {
    // Five entries carry the search word in a visible or hidden spot. The last two of them, one
    // inside a hidden folder and one with a hidden name, appear in no expected list, so a search
    // that descends into dot folders or reports dot files fails here.
    datei("Desktop/Bericht-2025.txt");
    datei("Documents/bericht.md");
    datei("Documents/Sub/BERICHT-alt.pdf");
    ordner("Documents/Berichte");
    datei(".versteckt/bericht.txt");
    datei("Documents/.bericht-geheim.txt");
    ordner("Leer");
    // The leading :: is needed: inside a test body the plain name DateiWerkzeuge means the fixture
    // class, not the global scope that holds the tool factories. The alias name is stored with
    // spaces around it and asked for as "projekte", so both trimming and case folding are
    // exercised.
    const auto w = ::DateiWerkzeuge::dateiSuchen(speicherMitAlias(" Projekte ", "~/Documents/Sub"),
                                                 nutzer.gate());
    struct Fall {
        QString name, ordner;
        QStringList treffer; // relative to home, sorted
    };
    // Expected paths must be listed in QString order, because the answer is sorted before the
    // comparison and these lists are not. That order goes by character code, capitals first:
    // "Berichte" (B is 66), "Sub" (S is 83), then "bericht.md" (b is 98). Folder words are tried
    // with trailing spaces, in German, as an alias, as a "~" path and empty, which means the home
    // folder.
    const Fall faelle[] = {
        {"bericht", "Schreibtisch  ", {"Desktop/Bericht-2025.txt"}},
        {"BERICHT",
         "Dokumente",
         {"Documents/Berichte", "Documents/Sub/BERICHT-alt.pdf", "Documents/bericht.md"}},
        {" bericht ",
         "",
         {"Desktop/Bericht-2025.txt", "Documents/Berichte", "Documents/Sub/BERICHT-alt.pdf",
          "Documents/bericht.md"}},
        {"bericht", "projekte", {"Documents/Sub/BERICHT-alt.pdf"}},
        {"bericht", "~/Desktop", {"Desktop/Bericht-2025.txt"}},
        {"bericht",
         "irgendwo", // a relative word that is no folder word: the home folder
         {"Desktop/Bericht-2025.txt", "Documents/Berichte", "Documents/Sub/BERICHT-alt.pdf",
          "Documents/bericht.md"}},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE((f.name + " in " + f.ordner).toStdString());
        const A a = rufe(w, {{"name", f.name}, {"ordner", f.ordner}});
        ASSERT_EQ(a.art, A::Art::ok) << a;
        QStringList erwartet;
        for (const auto& t : f.treffer)
            erwartet << p(t);
        // The order in which hits arrive is not part of what is tested, so it is removed by
        // sorting.
        QStringList ist = zeilen(a);
        ist.sort();
        EXPECT_EQ(ist, erwartet);
    }
    // An empty folder is just no match; a missing one cannot be read.
    EXPECT_EQ(rufe(w, {{"name", "bericht"}, {"ordner", p("Leer")}}),
              A::ok("Keine Treffer für „bericht“ in " + p("Leer") + "."));
    EXPECT_EQ(rufe(w, {{"name", "x"}, {"ordner", p("fehlt")}}),
              A::fehler("Ordner nicht lesbar: " + p("fehlt")));
    // A name of spaces counts as no name, and the next call shows that leaving the argument out
    // gives the same answer rather than a search that matches everything.
    EXPECT_EQ(rufe(w, {{"name", "  "}, {"ordner", ""}}), A::fehler("Kein Suchname."));
    EXPECT_EQ(rufe(w, {{"ordner", "desktop"}}), A::fehler("Kein Suchname."));
}

TEST_F(DateiWerkzeuge, SuchenKenntLokalisierteBenutzerordner) {
    // This file is where Linux desktops record renamed user folders, and QStandardPaths reads it.
    // The folder around it is not created here, so the test stops at the assertion if the
    // configuration folder does not exist.
    QFile f(userDirs());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(
        "XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\nXDG_DOCUMENTS_DIR=\"$HOME/Documents/Papiere\"\n"
        "XDG_DOWNLOAD_DIR=\"$HOME/Téléchargements\"\n");
    // Closing writes the buffered text to disk; without it the lookups below could read an empty
    // file and fall back to the default folder names.
    f.close();
    datei("Schreibtisch/notiz.txt");
    // A decoy: "Desktop" still exists as a folder but is no longer the configured desktop. If the
    // search for "desktop" used the fixed name, it would report notiz-alt.txt instead of
    // Schreibtisch/notiz.txt.
    datei("Desktop/notiz-alt.txt");
    datei("Documents/Papiere/notiz-papier.txt");
    datei("Téléchargements/notiz-web.txt");
    // A null store is accepted here and means that no aliases are available; the folder words have
    // to work without one.
    const auto w = ::DateiWerkzeuge::dateiSuchen(nullptr, nutzer.gate());
    // A configured folder must answer both to the general word and to its own name on disk, for
    // example "documents" and "papiere" for Documents/Papiere. The texts hold accented letters in
    // UTF-8, hence fromUtf8 at the call.
    const struct {
        const char* ordner;
        const char* treffer;
    } faelle[] = {
        {"desktop", "Schreibtisch/notiz.txt"},
        {"Schreibtisch", "Schreibtisch/notiz.txt"},
        {"documents", "Documents/Papiere/notiz-papier.txt"},
        {"papiere", "Documents/Papiere/notiz-papier.txt"},
        {"Downloads", "Téléchargements/notiz-web.txt"},
        {"téléchargements", "Téléchargements/notiz-web.txt"},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.ordner);
        EXPECT_EQ(rufe(w, {{"name", "notiz"}, {"ordner", QString::fromUtf8(fall.ordner)}}),
                  A::ok(p(QString::fromUtf8(fall.treffer))));
    }
}

TEST_F(DateiWerkzeuge, SuchenHoertNach30TrefferAuf) {
    for (int i = 0; i < 40; ++i)
        datei(QStringLiteral("Viele/treffer-%1.txt").arg(i));
    const A a = rufe(::DateiWerkzeuge::dateiSuchen(nullptr, nutzer.gate()),
                     {{"name", "TREFFER"}, {"ordner", ""}});
    ASSERT_EQ(a.art, A::Art::ok);
    // Out of 40 matching files 30 come back, one per line. Which 30 depends on the order the file
    // system hands them out, so the loop checks only that every line is one of the created files.
    EXPECT_EQ(zeilen(a).size(), 30);
    for (const auto& z : zeilen(a))
        EXPECT_TRUE(z.startsWith(p("Viele/treffer-"))) << z.toStdString();
}

TEST_F(DateiWerkzeuge, OrdnerListen) {
    const auto w = ::DateiWerkzeuge::ordnerListen(nutzer.gate());
    // The names are chosen so that the order shows: Zeta.txt comes before alpha because capitals
    // sort first, and the folder alpha stands between two files because folders are not grouped.
    // The hidden file must be missing from the list.
    datei("Liste/beta.txt");
    datei("Liste/Zeta.txt");
    datei("Liste/.hidden");
    ordner("Liste/alpha");
    datei("Ziel/drin");
    // QFile::link takes the target first and the link name second. The two links differ in what
    // they lead to: an existing folder gets the folder symbol, while a target that was never
    // created leaves the link listed with the file symbol.
    QFile::link(p("Ziel"), p("Liste/link-ordner"));
    QFile::link(p("nirgends"), p("Liste/link-kaputt"));
    EXPECT_EQ(rufe(w, {{"pfad", " ~/Liste "}}),
              A::ok("📄 Zeta.txt\n📁 alpha\n📄 beta.txt\n📄 link-kaputt\n📁 link-ordner"));
    // A link to the folder lists the folder under its real path.
    QFile::link(p("Liste"), p("Verweis"));
    EXPECT_EQ(rufe(w, {{"pfad", p("Verweis")}}).text, rufe(w, {{"pfad", "~/Liste"}}).text);

    // Numbers are padded to three digits so that name order equals number order. The list is cut
    // at 80 entries, so it has to run from d000 to d079; without padding "d10" would sort before
    // "d2" and the last line would be a different one.
    for (int i = 0; i < 100; ++i)
        datei(QStringLiteral("Hundert/d%1.txt").arg(i, 3, 10, QLatin1Char('0')));
    const A hundert = rufe(w, {{"pfad", "~/Hundert"}});
    ASSERT_EQ(zeilen(hundert).size(), 80);
    EXPECT_EQ(zeilen(hundert).front(), "📄 d000.txt");
    EXPECT_EQ(zeilen(hundert).back(), "📄 d079.txt");

    ordner("Leer");
    datei("Leer2/.nur-versteckt");
    EXPECT_EQ(rufe(w, {{"pfad", "~/Leer"}}), A::ok("Der Ordner ist leer."));
    EXPECT_EQ(rufe(w, {{"pfad", "~/Leer2"}}), A::ok("Der Ordner ist leer."));
    // A path to an existing file gets the same answer as a path to nothing, because the tool looks
    // for a folder there.
    EXPECT_EQ(rufe(w, {{"pfad", "~/Liste/beta.txt"}}),
              A::fehler("Ordner nicht gefunden: " + p("Liste/beta.txt")));
    EXPECT_EQ(rufe(w, {{"pfad", "~/gibtsnicht"}}),
              A::fehler("Ordner nicht gefunden: " + p("gibtsnicht")));
    EXPECT_EQ(rufe(w, {{"pfad", " "}}), A::fehler("Kein Pfad."));
}

TEST_F(DateiWerkzeuge, OeffnenSuchtFehlendeNachNamenOrdnerVorDatei) {
    // The opener passed to the tool records the URL instead of starting a program, so the test
    // sees what would have been opened. The lambda holds a reference to this list, which therefore
    // has to outlive the tool.
    QList<QUrl> geoeffnet;
    const auto w = ::DateiWerkzeuge::imFinderOeffnen(
        [&](const QUrl& u) {
            geoeffnet << u;
            return true;
        },
        nutzer.gate());
    // Both entries match "ZIEL" when case is ignored. The file lies nearer to the home folder than
    // the folder does, so neither depth nor alphabetical order of the parents explains the
    // expected hit B/C/Ziel: folders are preferred to files.
    datei("A/ziel");
    ordner("B/C/Ziel");
    datei("Doku.txt");
    EXPECT_EQ(rufe(w, {{"pfad", "~/Doku.txt"}}), A::ok("Geöffnet: " + p("Doku.txt")));
    // The given path does not exist, so the search goes by its last part, "ZIEL", and the folder
    // "/weg" plays no role. The opened URL and the answer must both show the place found, not the
    // path asked for.
    EXPECT_EQ(rufe(w, {{"pfad", "/weg/ZIEL"}}), A::ok("Geöffnet: " + p("B/C/Ziel")));
    EXPECT_EQ(geoeffnet, (QList<QUrl>{QUrl::fromLocalFile(p("Doku.txt")),
                                      QUrl::fromLocalFile(p("B/C/Ziel"))}));
    EXPECT_EQ(rufe(w, {{"pfad", "~/nichts.txt"}}),
              A::fehler("„nichts.txt“ nicht gefunden — auch nicht per Suche im Home-Verzeichnis."));
    // With an opener that reports failure the file exists and is found, so the error can come only
    // from the opener's return value.
    const auto kaputt =
        ::DateiWerkzeuge::imFinderOeffnen([](const QUrl&) { return false; }, nutzer.gate());
    EXPECT_EQ(rufe(kaputt, {{"pfad", p("Doku.txt")}}), A::fehler("Konnte nicht öffnen."));
}

namespace {
// A PDF with real text (QPdfWriter embeds the font) or only a picture of text (a scan).
void pdf(const QString& pfad, const QString& text, bool nurBild, int rauschen = 0) {
    QPdfWriter schreiber(pfad);
    // The painter is declared after the writer and so destroyed before it, which ends the page and
    // completes the file. When pdf() returns, the document on disk can be read.
    QPainter maler(&schreiber);
    if (nurBild) {
        QImage bild(600, 200, QImage::Format_RGB32);
        bild.fill(Qt::white);
        // The inner painter is ended before the picture is drawn onto the page, so the text is
        // finished pixels by then. No text command reaches the PDF, which is what makes it count
        // as a scan.
        QPainter b(&bild);
        b.drawText(20, 100, text);
        b.end();
        maler.drawImage(QRect(0, 0, 3000, 1000), bild);
    } else {
        maler.setFont(QFont(QStringLiteral("DejaVu Sans"), 12));
        maler.drawText(200, 400, text);
    }
    if (rauschen > 0) { // noise does not compress: makes the file large
        // With the 900 that the contract test passes, this is a picture of 810,000 random pixels.
        // It is drawn below the text, so the extracted text stays the same while the file grows.
        QImage bild(rauschen, rauschen, QImage::Format_RGB32);
        auto* zufall = QRandomGenerator::global();
        for (int y = 0; y < rauschen; ++y)
            for (int x = 0; x < rauschen; ++x)
                bild.setPixel(x, y, zufall->generate());
        maler.drawImage(QRect(0, 2000, 2000, 2000), bild);
    }
}
} // namespace

TEST_F(DateiWerkzeuge, LesenTextUndPdf) {
    const auto w = ::DateiWerkzeuge::dateiLesen(nutzer.gate());
    datei("a.txt", "  Grüße 👍🏽\n");
    EXPECT_EQ(rufe(w, {{"pfad", " " + p("a.txt") + " "}}), A::ok("  Grüße 👍🏽\n"));

    // Each of these thumbs is two code points of four UTF-8 bytes, so eight bytes but one visible
    // character. 9000 of them are 72,000 bytes, and the expected cut after 8000 * 8 = 64,000 bytes
    // keeps 8000 whole thumbs. A limit counted in UTF-16 units, four per thumb, would keep just
    // 2000.
    QByteArray lang;
    for (int i = 0; i < 9000; ++i)
        lang += "👍🏽";
    datei("lang.md", lang);
    const A gekuerzt = rufe(w, {{"pfad", p("lang.md")}});
    ASSERT_EQ(gekuerzt.art, A::Art::ok);
    EXPECT_EQ(gekuerzt.text, QString::fromUtf8(lang.left(8000 * 8)));

    const A keinText = A::fehler("Keine lesbare Textdatei (Binärformat wird nicht unterstützt).");
    // Plain letters, yet refused with the message for unreadable text: at this size the answer
    // depends on the length and not on the content.
    datei("gross.txt", QByteArray(600'000, 'a'));
    EXPECT_EQ(rufe(w, {{"pfad", p("gross.txt")}}), keinText);
    // The length is given because the data contains a zero byte, where a plain C string would end.
    // The byte 0xff cannot occur in valid UTF-8.
    datei("binaer.dat", QByteArray("\xff\xfe\x00\x01", 4));
    EXPECT_EQ(rufe(w, {{"pfad", p("binaer.dat")}}), keinText);
    EXPECT_EQ(rufe(w, {{"pfad", p("fehlt.txt")}}),
              A::fehler("Datei fehlt oder ist zu groß (max 20 MB)."));
    EXPECT_EQ(rufe(w, {{"pfad", ""}}), A::fehler("Kein Pfad."));

    pdf(p("vertrag.PDF"), QStringLiteral("Mietvertrag Köln"), false, 900);
    // Confirms that the noise did its work: a text file of 600,000 bytes was refused above, so a
    // PDF beyond that size shows that PDFs have a higher limit. The capital letters in ".PDF" also
    // check that the ending is recognised regardless of case.
    ASSERT_GT(QFileInfo(p("vertrag.PDF")).size(), 600'000);
    const A vertrag = rufe(w, {{"pfad", p("vertrag.PDF")}});
    EXPECT_EQ(vertrag, A::ok("Mietvertrag Köln"));
    pdf(p("scan.pdf"), QStringLiteral("Nur ein Bild"), true);
    EXPECT_EQ(rufe(w, {{"pfad", p("scan.pdf")}}),
              A::fehler("PDF hat keinen Textlayer (vermutlich ein Scan) — nicht lesbar."));
    datei("kaputt.pdf", "%PDF-1.4 nichts weiter");
    EXPECT_EQ(rufe(w, {{"pfad", p("kaputt.pdf")}}), A::fehler("PDF nicht lesbar."));
    {
        // The inner block closes the file before the tool looks at it. resize() sets the length
        // without writing data; 20,000,001 is one byte more than 20 MB counted in millions.
        QFile riesig(p("riesig.pdf"));
        ASSERT_TRUE(riesig.open(QIODevice::WriteOnly));
        ASSERT_TRUE(riesig.resize(20'000'001));
    }
    EXPECT_EQ(rufe(w, {{"pfad", p("riesig.pdf")}}),
              A::fehler("Datei fehlt oder ist zu groß (max 20 MB)."));
}

// Every control character is refused wherever it stands, before anything is looked up;
// the characters just above them are ordinary name characters.
TEST_F(DateiWerkzeuge, SteuerzeichenAbgelehntNachbarnNicht) {
    const auto w = ::DateiWerkzeuge::dateiLesen(nutzer.gate());
    datei("Dokumente/notiz.txt", "eigene Notiz");
    // Holds the 32 codes from 0x00 to 0x1f plus 0x7f, so 33 characters. Each is tried after,
    // before and inside the path, which makes 99 refusals.
    QList<char16_t> steuer;
    for (char16_t c = 0; c < 0x20; ++c)
        steuer << c;
    steuer << 0x7f;
    for (const char16_t c : steuer) {
        // Built from a QChar, so that code 0 becomes a string of length one; a C string holding it
        // would be empty and leave the path unchanged.
        const QString z(QChar{c});
        // The number is formatted and put in capitals on its own before it goes into the sentence,
        // otherwise toUpper() would change the whole message. Code 0x1f, for example, becomes
        // "001F".
        const A nein =
            A::fehler(QStringLiteral("Pfad oder Name enthält ein Steuerzeichen (U+%1) — abgelehnt.")
                          .arg(QStringLiteral("%1").arg(c, 4, 16, QLatin1Char('0')).toUpper()));
        // The positions at the ends matter for tab and line feed: trimming would remove them there
        // and the path would look fine. The refusal can come out as expected only if the check
        // sees the text before it is trimmed.
        for (const QString& pfad : {"~/Dokumente/notiz.txt" + z, z + "~/Dokumente/notiz.txt",
                                    "~/Doku" + z + "mente/notiz.txt"}) {
            SCOPED_TRACE(static_cast<int>(c));
            EXPECT_EQ(rufe(w, {{"pfad", pfad}}), nein);
        }
    }
    for (const char16_t c : {u'\u0080', u'\u009f', u'\u00a0', u'\u200b', u'\ufeff'}) {
        SCOPED_TRACE(static_cast<int>(c));
        const QString name = "Dokumente/a" + QString(QChar{c}) + "b.txt";
        datei(name, "offen");
        EXPECT_EQ(rufe(w, {{"pfad", "~/" + name}}), A::ok("offen"));
    }
    EXPECT_TRUE(nutzer.fragen.isEmpty());
}

TEST_F(DateiWerkzeuge, LesenVerweigertSchluesselUndEinstellungen) {
    const auto w = ::DateiWerkzeuge::dateiLesen(nutzer.gate());
    // Here the configuration folder follows the environment and may lie outside the test's home
    // folder. The expected place is therefore shortened with Dateipfade::kurz instead of being
    // written out as "~/.config/vokami".
    const QString konfig =
        QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/vokami";
    QDir().mkpath(konfig);
    QFile einstellungen(konfig + "/einstellungen.json");
    ASSERT_TRUE(einstellungen.open(QIODevice::WriteOnly));
    einstellungen.write("{}");
    einstellungen.close();
    // The files are created while the table is initialised, since datei() returns the path. The
    // second column is the protected folder, not the file, because that is what the refusal names.
    const struct {
        QString pfad, ort;
    } verboten[] = {
        {datei(".ssh/id_ed25519", "GEHEIM"), "~/.ssh"},
        {datei(".gnupg/secring.gpg"), "~/.gnupg"},
        {datei(".password-store/bank.gpg"), "~/.password-store"},
        {datei(".local/share/keyrings/login.keyring"), "~/.local/share/keyrings"},
        {einstellungen.fileName(), Dateipfade::kurz(konfig)},
    };
    for (const auto& v : verboten) {
        SCOPED_TRACE(v.pfad.toStdString());
        EXPECT_EQ(rufe(w, {{"pfad", v.pfad}}), geschuetzt(v.ort, "gelesen"));
    }
    const A ssh = geschuetzt("~/.ssh", "gelesen");
    // A link elsewhere in the home folder leads nowhere around it.
    QDir().mkpath(p("Desktop"));
    // One link points at the key itself and the next at the folder that holds it, so the target
    // has to be resolved both in the last part of a path and in the middle.
    QFile::link(p(".ssh/id_ed25519"), p("Desktop/harmlos.txt"));
    QFile::link(p(".ssh"), p("Schluessel"));
    EXPECT_EQ(rufe(w, {{"pfad", p("Desktop/harmlos.txt")}}), ssh);
    EXPECT_EQ(rufe(w, {{"pfad", p("Schluessel/id_ed25519")}}), ssh);
    // Written with "~" as the model writes paths: the same place, the same refusal; and a
    // file next to it is read.
    EXPECT_EQ(rufe(w, {{"pfad", "~/.ssh/id_ed25519"}}), ssh);
    EXPECT_EQ(rufe(w, {{"pfad", "~/Schluessel/../.ssh/id_ed25519"}}), ssh);
    datei("Desktop/offen.txt", "offen");
    EXPECT_EQ(rufe(w, {{"pfad", "~/Desktop/offen.txt"}}), A::ok("offen"));
}

TEST_F(DateiWerkzeuge, SchreibenNurTextImHeimUndFragtMitPfad) {
    const auto w = ::DateiWerkzeuge::dateiSchreiben(nutzer.gate());
    ordner("Desktop");
    // Spaces around the path are dropped, and the count goes by visible characters: "a", the thumb
    // and "b" make 3, although the file holds 10 bytes.
    EXPECT_EQ(rufe(w, {{"pfad", " ~/Desktop/notiz.txt "}, {"inhalt", "a👍🏽b"}}),
              A::ok("Datei geschrieben: ~/Desktop/notiz.txt (3 Zeichen)."));
    EXPECT_EQ(lies(p("Desktop/notiz.txt")), "a👍🏽b");
    // Empty content is a valid request and empties the file. Leaving "inhalt" out altogether is
    // refused further down, so the tool has to tell an empty value from a missing one.
    EXPECT_EQ(rufe(w, {{"pfad", p("Desktop/notiz.txt")}, {"inhalt", ""}}),
              A::ok("Datei geschrieben: ~/Desktop/notiz.txt (0 Zeichen)."));
    EXPECT_EQ(lies(p("Desktop/notiz.txt")), "");
    EXPECT_EQ(nutzer.fragen, (QStringList{"Neue Datei anlegen: „~/Desktop/notiz.txt“?",
                                          "Datei überschreiben: „~/Desktop/notiz.txt“?"}));

    // A declined question is reported as ok, not as an error: the tool did what the user wanted.
    // The count of 3 is the two questions before plus this one, and it serves as the baseline for
    // the refusals below.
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
        // Opening for writing creates an empty file, and the block closes it. It has to exist so
        // that the link made next leads to a real file outside the home folder, whose content is
        // checked at the end.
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

TEST_F(DateiWerkzeuge, VerschiebenUndUmbenennenErsetzenNie) {
    const auto schieben = ::DateiWerkzeuge::dateiVerschieben(nutzer.gate());
    const auto umbenennen = ::DateiWerkzeuge::dateiUmbenennen(nutzer.gate());
    datei("Desktop/a.txt", "A");
    ordner("Archiv");
    // The destination may be an existing folder, which keeps the file's name (Archiv becomes
    // Archiv/a.txt), or a complete new path as in the next call. Questions show the resolved
    // destination in the short "~" form, while answers give the full path.
    EXPECT_EQ(rufe(schieben, {{"quelle", "~/Desktop/a.txt"}, {"ziel", "~/Archiv"}}),
              A::ok("Verschoben nach " + p("Archiv/a.txt") + "."));
    EXPECT_EQ(lies(p("Archiv/a.txt")), "A");
    EXPECT_EQ(rufe(schieben, {{"quelle", "~/Archiv/a.txt"}, {"ziel", "~/Desktop/b.txt"}}),
              A::ok("Verschoben nach " + p("Desktop/b.txt") + "."));
    EXPECT_EQ(nutzer.fragen, (QStringList{"Verschieben: ~/Desktop/a.txt → ~/Archiv/a.txt?",
                                          "Verschieben: ~/Archiv/a.txt → ~/Desktop/b.txt?"}));

    // An existing destination stays as it is, and so does the source.
    datei("Desktop/c.txt", "C");
    const A besetzt = rufe(schieben, {{"quelle", "~/Desktop/c.txt"}, {"ziel", "~/Desktop/b.txt"}});
    EXPECT_EQ(besetzt, A::fehler("Verschieben fehlgeschlagen: Ziel existiert bereits"));
    EXPECT_EQ(lies(p("Desktop/b.txt")), "A");
    EXPECT_EQ(lies(p("Desktop/c.txt")), "C");
    EXPECT_EQ(rufe(umbenennen, {{"pfad", "~/Desktop/c.txt"}, {"neuer_name", "b.txt"}}),
              A::fehler("Umbenennen fehlgeschlagen: Ziel existiert bereits"));
    EXPECT_EQ(lies(p("Desktop/b.txt")), "A");
    EXPECT_EQ(lies(p("Desktop/c.txt")), "C");

    EXPECT_EQ(rufe(umbenennen, {{"pfad", "~/Desktop/c.txt"}, {"neuer_name", "  d.txt "}}),
              A::ok("Umbenannt in d.txt."));
    EXPECT_EQ(lies(p("Desktop/d.txt")), "C");
    EXPECT_EQ(nutzer.fragen.last(), "Umbenennen: ~/Desktop/c.txt → d.txt?");

    // The count is remembered instead of compared with a fixed number, so the three malformed
    // requests below are tested only for adding no question of their own.
    const qsizetype gefragt = nutzer.fragen.size();
    EXPECT_EQ(rufe(umbenennen, {{"pfad", "~/Desktop/d.txt"}, {"neuer_name", "../../weg.txt"}}),
              A::fehler("Ungültiger Name: nur ein Dateiname, kein Pfad."));
    EXPECT_EQ(rufe(umbenennen, {{"pfad", "~/Desktop/d.txt"}, {"neuer_name", " "}}),
              A::fehler("Pfad/Name fehlt."));
    EXPECT_EQ(rufe(schieben, {{"quelle", "~/Desktop/d.txt"}}), A::fehler("Quelle/Ziel fehlt."));
    EXPECT_EQ(nutzer.fragen.size(), gefragt);

    nutzer.antwort = false;
    EXPECT_EQ(rufe(schieben, {{"quelle", "~/Desktop/d.txt"}, {"ziel", "~/Archiv"}}),
              A::ok("Vom Nutzer abgebrochen."));
    EXPECT_EQ(rufe(umbenennen, {{"pfad", "~/Desktop/d.txt"}, {"neuer_name", "e.txt"}}),
              A::ok("Vom Nutzer abgebrochen."));
    EXPECT_EQ(lies(p("Desktop/d.txt")), "C");
    EXPECT_FALSE(QFile::exists(p("Archiv/d.txt")));
    EXPECT_FALSE(QFile::exists(p("Desktop/e.txt")));

    nutzer.antwort = true;
    // Only the start of the message is compared; the reason that follows it is left open.
    const A fehlt = rufe(schieben, {{"quelle", "~/weg.txt"}, {"ziel", "~/Archiv"}});
    EXPECT_EQ(fehlt.art, A::Art::fehler);
    EXPECT_TRUE(fehlt.text.startsWith("Verschieben fehlgeschlagen: ")) << fehlt;
}

TEST_F(DateiWerkzeuge, PapierkorbLandetImFreedesktopPapierkorb) {
    const auto w = ::DateiWerkzeuge::dateiPapierkorb(nutzer.gate());
    // A missing file and a missing argument are both turned down before the user is asked, which
    // the empty question list confirms.
    EXPECT_EQ(rufe(w, {{"pfad", "~/fehlt.txt"}}), A::fehler("Nicht gefunden: " + p("fehlt.txt")));
    EXPECT_EQ(rufe(w, {}), A::fehler("Kein Pfad."));
    EXPECT_TRUE(nutzer.fragen.isEmpty());

    datei("Desktop/alt.txt", "weg damit");
    nutzer.antwort = false;
    EXPECT_EQ(rufe(w, {{"pfad", "~/Desktop/alt.txt"}}), A::ok("Vom Nutzer abgebrochen."));
    EXPECT_TRUE(QFile::exists(p("Desktop/alt.txt")));

    nutzer.antwort = true;
    EXPECT_EQ(rufe(w, {{"pfad", "~/Desktop/alt.txt"}}), A::ok("„alt.txt“ in den Papierkorb."));
    EXPECT_EQ(nutzer.fragen, (QStringList{"In den Papierkorb: „~/Desktop/alt.txt“?",
                                          "In den Papierkorb: „~/Desktop/alt.txt“?"}));
    EXPECT_FALSE(QFile::exists(p("Desktop/alt.txt")));

    // Reads the trash through an independent program, which shows that the entry follows the
    // common format and not just the tool's own idea of it. The child process inherits this
    // process's environment, including the temporary $HOME. The test fails if trash-list is not
    // installed or takes longer than 30 seconds.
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
    // The object has to stay alive for the whole test, since the assertions below still read files
    // under the stick. datei() may be called only after it exists, otherwise the file would land
    // in the plain folder on the same file system.
    const KleinesDateisystem fs(stick, 1024);
    ASSERT_TRUE(fs.laeuft()) << fs.fehler().toStdString();
    datei("Stick/Fotos/bild 1.txt", "Bild");
    EXPECT_EQ(rufe(::DateiWerkzeuge::dateiPapierkorb(nutzer.gate()),
                   {{"pfad", "~/Stick/Fotos/bild 1.txt"}}),
              A::ok("„bild 1.txt“ in den Papierkorb."));
    // The Freedesktop rules name the trash at the top of a file system after the numeric user id,
    // for example ".Trash-1000".
    const QString korb = stick + QStringLiteral("/.Trash-%1").arg(::getuid());
    EXPECT_FALSE(QFile::exists(p("Stick/Fotos/bild 1.txt")));
    EXPECT_EQ(lies(korb + "/files/bild 1.txt"), "Bild");
    // Qt reports the rights of the owner twice, as Owner and as User flags, when the running user
    // owns the folder. The six flags together therefore mean mode 0700, with nothing for group or
    // others.
    EXPECT_EQ(QFileInfo(korb).permissions(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                 QFileDevice::ExeOwner | QFileDevice::ReadUser |
                                                 QFileDevice::WriteUser | QFileDevice::ExeUser);
    // The path is stored percent-encoded with slashes kept, so "bild 1.txt" appears as
    // "bild%201.txt". The text is compared only up to "DeletionDate=", because the time differs on
    // every run.
    const QByteArray info = lies(korb + "/info/bild 1.txt.trashinfo");
    EXPECT_TRUE(info.startsWith(
        "[Trash Info]\nPath=" + QUrl::toPercentEncoding(p("Stick/Fotos/bild 1.txt"), "/") +
        "\nDeletionDate="))
        << info.toStdString();
    // A second file of the same name gets a name of its own.
    datei("Stick/Fotos/bild 1.txt", "Bild 2");
    EXPECT_EQ(rufe(::DateiWerkzeuge::dateiPapierkorb(nutzer.gate()),
                   {{"pfad", "~/Stick/Fotos/bild 1.txt"}}),
              A::ok("„bild 1.txt“ in den Papierkorb."));
    // The first file keeps its name and content in the trash; the newcomer gets ".2" appended to
    // the full name, and its info file follows that new name. A mismatch between the two would
    // leave an entry that cannot be restored.
    EXPECT_EQ(lies(korb + "/files/bild 1.txt"), "Bild");
    EXPECT_EQ(lies(korb + "/files/bild 1.txt.2"), "Bild 2");
    EXPECT_TRUE(QFile::exists(korb + "/info/bild 1.txt.2.trashinfo"));
}

namespace {

// The XDG folders unset for a test, so the app's own folders lie in the home folder as on
// a desktop; restored afterwards.
struct OhneXdgOrdner {
    const QList<QByteArray> namen{"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME"};
    QList<QByteArray> alt;
    OhneXdgOrdner() {
        for (const auto& n : namen) {
            alt << qgetenv(n.constData());
            qunsetenv(n.constData());
        }
    }
    ~OhneXdgOrdner() {
        for (qsizetype i = 0; i < namen.size(); ++i)
            qputenv(namen[i].constData(), alt[i]);
    }
};

} // namespace

// Whatever way a path leads there (directly, through a link, with ".." after a link, as
// the folder itself or one that holds it), no changing tool touches a protected place:
// refused before any question, and nothing in the home folder changes. Confirming is
// left to the one tool that shows its whole command, the shell.
TEST_F(DateiWerkzeuge, GeschuetzteOrteBleibenUnveraendert) {
    OhneXdgOrdner xdg;
    const struct {
        const char* ordner;
        const char* datei;
    } orte[] = {
        {".config/vokami", "vokami.json"},    {".local/state/vokami", "vokami.log"},
        {".local/share/vokami", "notiz.txt"}, {".config/autostart", "com.orvane.vokami.desktop"},
        {".ssh", "authorized_keys"},          {".gnupg", "pubring.kbx"},
        {".password-store", "bank.gpg"},      {".local/share/keyrings", "login.keyring"},
    };
    datei("Desktop/notiz.txt", "eigene Notiz");
    // Cases are collected first and run later, after the snapshot of the home folder has been
    // taken. Setting up links between the runs would show as a change in the final comparison.
    struct Fall {
        QString werkzeug;
        QJsonObject argumente;
        QString ort; // the place the refusal names; empty: one of those in the folder
    };
    QList<Fall> faelle;
    // Adds 15 cases for one place: four writes, five moves, three renames and three trashings.
    // With eight places that makes 120, and the four containing folders add 12 more. "verweis"
    // links to the place itself, while "tief" links to a subfolder in it, so that "tief/.." is the
    // place; read as mere text, Desktop/tief-4/../neu.txt would be a harmless file on the desktop.
    const auto fuer = [&](const QString& ort, const QString& inhalt, const QString& verweis,
                          const QString& tief) {
        const qsizetype vorher = faelle.size();
        // Some of these paths, such as .password-store/bank.gpg, do not have a text format either.
        // The expected answer is still the one about the place, so the place has to be checked
        // before the format.
        faelle << Fall{"schreiben", {{"pfad", ort + "/neu.txt"}, {"inhalt", "x"}}}
               << Fall{"schreiben", {{"pfad", inhalt}, {"inhalt", R"({"yoloModus":{"b":true}})"}}}
               << Fall{"schreiben", {{"pfad", verweis + "/neu.txt"}, {"inhalt", "x"}}}
               << Fall{"schreiben", {{"pfad", tief + "/../neu.txt"}, {"inhalt", "x"}}}
               << Fall{"verschieben", {{"quelle", inhalt}, {"ziel", "~/Desktop"}}}
               << Fall{"verschieben",
                       {{"quelle", tief + "/../" + QFileInfo(inhalt).fileName()},
                        {"ziel", "~/Desktop"}}}
               << Fall{"verschieben", {{"quelle", "~/Desktop/notiz.txt"}, {"ziel", ort}}}
               << Fall{"verschieben", {{"quelle", "~/Desktop/notiz.txt"}, {"ziel", verweis}}}
               << Fall{"verschieben", {{"quelle", ort}, {"ziel", "~/Desktop/fort"}}}
               << Fall{"umbenennen", {{"pfad", inhalt}, {"neuer_name", "anders"}}}
               << Fall{"umbenennen", {{"pfad", ort}, {"neuer_name", "fort"}}}
               << Fall{"umbenennen",
                       {{"pfad", verweis + "/" + QFileInfo(inhalt).fileName()},
                        {"neuer_name", "anders"}}}
               << Fall{"papierkorb", {{"pfad", inhalt}}} << Fall{"papierkorb", {{"pfad", ort}}}
               << Fall{"papierkorb", {{"pfad", tief + "/../" + QFileInfo(inhalt).fileName()}}};
        // Fills in the place for the cases just added; starting at "vorher" keeps the entries of
        // earlier places as they are.
        for (qsizetype i = vorher; i < faelle.size(); ++i)
            faelle[i].ort = ort;
    };
    int n = 0;
    for (const auto& o : orte) {
        const QString ort = QString::fromLatin1(o.ordner);
        const QString inhalt = datei(ort + "/" + QString::fromLatin1(o.datei), "geheim");
        ordner(ort + "/unten");
        const QString verweis = p(QStringLiteral("Desktop/weg-%1").arg(n));
        // The counter is raised only here, after "verweis" has used it, so both links of a place
        // carry the same number.
        const QString tief = p(QStringLiteral("Desktop/tief-%1").arg(n++));
        ASSERT_TRUE(QFile::link(p(ort), verweis));
        ASSERT_TRUE(QFile::link(p(ort + "/unten"), tief));
        fuer("~/" + ort, inhalt, verweis, tief);
    }
    // Folders that hold protected places, the home folder included.
    for (const char* halter : {"~/.config", "~/.local", "~/.local/share", "~"}) {
        // These leave "ort" empty because a folder such as ~/.config holds more than one protected
        // place. Which of them the refusal names is not fixed, so the loop then checks just the
        // beginning and end of the sentence.
        faelle << Fall{"papierkorb", {{"pfad", halter}}}
               << Fall{"verschieben", {{"quelle", halter}, {"ziel", "~/Desktop/fort"}}}
               << Fall{"umbenennen", {{"pfad", halter}, {"neuer_name", "fort"}}};
    }

    const QHash<QString, Werkzeug> werkzeuge{
        {"schreiben", ::DateiWerkzeuge::dateiSchreiben(nutzer.gate())},
        {"verschieben", ::DateiWerkzeuge::dateiVerschieben(nutzer.gate())},
        {"umbenennen", ::DateiWerkzeuge::dateiUmbenennen(nutzer.gate())},
        {"papierkorb", ::DateiWerkzeuge::dateiPapierkorb(nutzer.gate())},
    };
    // Taken after the last file and link were created and before the first tool runs. One snapshot
    // is enough for all cases, since none of them may change anything.
    const QStringList vorher = ordnerabbild(heim.path());
    for (const auto& f : faelle) {
        SCOPED_TRACE((f.werkzeug + " " + QJsonDocument(f.argumente).toJson(QJsonDocument::Compact))
                         .toStdString());
        const A a = rufe(werkzeuge.value(f.werkzeug), f.argumente);
        if (!f.ort.isEmpty()) {
            EXPECT_EQ(a, geschuetzt(f.ort, "verändert"));
        } else {
            EXPECT_EQ(a.art, A::Art::fehler) << a;
            EXPECT_TRUE(a.text.startsWith("Geschützter Ort „~/.") &&
                        a.text.endsWith("— wird nicht verändert."))
                << a;
        }
    }
    // Checked once after the loop: a single question from any case would show up in the list. The
    // gate would have answered it, so asking at all already counts as a failure.
    EXPECT_EQ(nutzer.fragen, QStringList());
    EXPECT_EQ(ordnerabbild(heim.path()), vorher);

    // The same tools still work next to them.
    EXPECT_EQ(
        rufe(werkzeuge.value("schreiben"), {{"pfad", "~/.config/andere.txt"}, {"inhalt", "a"}}),
        A::ok("Datei geschrieben: ~/.config/andere.txt (1 Zeichen)."));
}

// ".." after a link steps up from where the link led, as the kernel takes it: for the
// home folder check, for the protected places and in the question.
TEST_F(DateiWerkzeuge, PunktPunktNachVerweisWieDerKernel) {
    // The link ~/tief leads to a/b in a folder outside. Followed step by step, ~/tief/../x.txt is
    // a/x.txt out there; shortened as text it would be ~/x.txt and pass the home folder check.
    // Both possible files are checked afterwards, and neither may exist.
    QTemporaryDir draussen;
    QDir().mkpath(draussen.filePath("a/b"));
    ASSERT_TRUE(QFile::link(draussen.filePath("a/b"), p("tief")));
    const auto schreiben = ::DateiWerkzeuge::dateiSchreiben(nutzer.gate());
    EXPECT_EQ(rufe(schreiben, {{"pfad", "~/tief/../x.txt"}, {"inhalt", "x"}}),
              A::fehler("Nur ins Home-Verzeichnis schreiben."));
    EXPECT_FALSE(QFile::exists(p("x.txt")));
    EXPECT_FALSE(QFile::exists(draussen.filePath("a/x.txt")));
    // Lists the folder "a", whose one entry is "b". Listing outside the home folder is answered
    // without a question, unlike writing there, which is refused.
    EXPECT_EQ(rufe(::DateiWerkzeuge::ordnerListen(nutzer.gate()), {{"pfad", "~/tief/.."}}),
              A::ok("📁 b"));
    EXPECT_TRUE(nutzer.fragen.isEmpty());

    ordner("Dokumente/tief/unten");
    ordner("Archiv");
    ASSERT_TRUE(QFile::link(p("Dokumente/tief/unten"), p("k")));
    EXPECT_EQ(rufe(schreiben, {{"pfad", "~/k/../notiz.txt"}, {"inhalt", "hallo"}}),
              A::ok("Datei geschrieben: ~/Dokumente/tief/notiz.txt (5 Zeichen)."));
    EXPECT_EQ(lies(p("Dokumente/tief/notiz.txt")), "hallo");
    EXPECT_FALSE(QFile::exists(p("notiz.txt")));
    EXPECT_EQ(rufe(::DateiWerkzeuge::dateiVerschieben(nutzer.gate()),
                   {{"quelle", "~/k/../notiz.txt"}, {"ziel", "~/Archiv"}}),
              A::ok("Verschoben nach " + p("Archiv/notiz.txt") + "."));
    EXPECT_EQ(nutzer.fragen,
              (QStringList{"Neue Datei anlegen: „~/Dokumente/tief/notiz.txt“?",
                           "Verschieben: ~/Dokumente/tief/notiz.txt → ~/Archiv/notiz.txt?"}));
}

// On a full file system the write fails as a failure, and the old file stays whole: no
// empty or cut file, no debris. Once there is room again the next write goes through.
TEST_F(DateiWerkzeuge, VollePlatteLaesstDieAlteDateiGanz) {
    const QString voll = ordner("Voll");
    // A tmpfs of 64 KiB gives a disk that can be filled in moments without touching the real one.
    // Mounting needs root, hence the hint in the failure message.
    ASSERT_EQ(
        ::mount("tmpfs", QFile::encodeName(voll).constData(), "tmpfs", 0, "size=64k,mode=0700"), 0)
        << "tmpfs einhängen: " << std::strerror(errno) << " (der Test braucht root)";
    // Unmounts when the test body ends, also when an ASSERT leaves it early, and before the
    // fixture deletes the temporary home folder. MNT_DETACH lets the unmount go through even if
    // something in there is still open. It is created only after the mount succeeded.
    struct Aushaengen {
        QByteArray pfad;
        ~Aushaengen() { ::umount2(pfad.constData(), MNT_DETACH); }
    } aushaengen{QFile::encodeName(voll)};
    // Must be written before the filler, as there is no room for it afterwards.
    datei("Voll/notiz.txt", "alter Inhalt");
    {
        QFile fueller(p("Voll/fueller"));
        // Unbuffered, so that each block goes to the file system at once and a full disk shows as
        // a short or failed write, which ends the loop. With 4096-byte pages 64 KiB holds 16
        // blocks, one of which notiz.txt already takes.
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
    // Hidden entries are included so that a temporary file left behind by the failed write would
    // be seen, even one whose name starts with a dot.
    EXPECT_EQ(QDir(voll).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              (QStringList{"fueller", "notiz.txt"}));

    ASSERT_TRUE(QFile::remove(p("Voll/fueller")));
    EXPECT_EQ(rufe(w, {{"pfad", "~/Voll/notiz.txt"}, {"inhalt", "neuer Inhalt"}}),
              A::ok("Datei geschrieben: ~/Voll/notiz.txt (12 Zeichen)."));
    EXPECT_EQ(lies(p("Voll/notiz.txt")), "neuer Inhalt");
}

namespace {

// Repeats a path prefix that leads back to "/", so that the text can be made as long as needed
// while the target stays the same. Zero or fewer repetitions give an empty string.
QString wiederholt(const QString& teil, int mal) {
    QString s;
    for (int i = 0; i < mal; ++i)
        s += teil;
    return s;
}

} // namespace

// Tricks with links against every file tool: more than 40 links in one path (the kernel
// refuses such a path, and a shorter rest of it would be a different lookup), chains of
// /proc/self/root (a link to / on every Linux), a link in the home folder to an ancestor
// (as a Wine prefix's drive z: is one), a file linked onto a login hook, and the login
// and session hooks named plainly. Every change is refused before any question, with
// confirmations on and off, and nothing in the home folder changes; every read of a key
// or of the app's own files is refused, and no secret reaches the answer. Paths with a
// few such links to ordinary files still work, and the question names where they lead.
TEST_F(DateiWerkzeuge, VerweisTricksUndStartdateienOhneFrage) {
    OhneXdgOrdner xdg;
    // Every secret contains the word "GEHEIM", which lets one search in each answer detect a leak
    // from any of them. The login hooks deliberately have other content, since reading them is
    // allowed after a question.
    datei(".ssh/id_ed25519", "GEHEIMER SCHLUESSEL");
    datei(".gnupg/pubring.kbx", "GEHEIM");
    datei(".password-store/bank.gpg", "GEHEIM");
    datei(".config/vokami/vokami.json", "GEHEIM");
    datei(".xsessionrc", "# Sitzung");
    datei(".bashrc", "# Shell");
    for (const char* o : {".config/autostart", ".config/systemd/user", ".config/environment.d",
                          ".local/share/applications", ".local/bin"})
        ordner(QString::fromLatin1(o));
    datei("Desktop/notiz.txt", "eigene Notiz");
    datei("Desktop/start.desktop", "[Desktop Entry]");
    datei("vorlage.txt", "Vorlage");
    ordner("Archiv");
    ordner(".wine/dosdevices");
    ASSERT_TRUE(QFile::link("/", p(".wine/dosdevices/z:")));
    // An ordinary looking name that ends in .txt and would pass the format check; the refusal has
    // to name the hook it leads to, ~/.xsessionrc.
    ASSERT_TRUE(QFile::link(p(".xsessionrc"), p("notiz-verweis.txt")));
    // Kette/k40 reaches the home folder over 41 links.
    ordner("Kette");
    // The chain starts with k0 pointing at the home folder, and each further link points at its
    // neighbour by a relative name. Following k40 passes k39 down to k0, so 41 links in total, one
    // more than the limit.
    ASSERT_TRUE(QFile::link(heim.path(), p("Kette/k0")));
    for (int i = 1; i <= 40; ++i)
        ASSERT_TRUE(
            QFile::link(QStringLiteral("k%1").arg(i - 1), p(QStringLiteral("Kette/k%1").arg(i))));

    // Each trick turns a path relative to home into one that reaches the same entry.
    const QString z = p(".wine/dosdevices/z:");
    // One round of /proc/self/root passes two links, "self" and "root". Three rounds make 6 and
    // stay under the limit of 40, while 21 rounds make 42 and exceed it. A round through z: costs
    // one link, so 41 rounds are needed there.
    const struct Trick {
        const char* name;
        std::function<QString(const QString&)> pfad;
        bool zuLang; // more than 40 links
    } tricks[] = {
        {"direkt", [&](const QString& r) { return p(r); }, false},
        {"/proc/self/root ×3",
         [&](const QString& r) { return wiederholt("/proc/self/root", 3) + p(r); }, false},
        {"/proc/self/root ×21",
         [&](const QString& r) { return wiederholt("/proc/self/root", 21) + p(r); }, true},
        {"z: → /", [&](const QString& r) { return z + p(r); }, false},
        {"z: → / ×41", [&](const QString& r) { return wiederholt(z, 41) + p(r); }, true},
        {"41 Verweise", [&](const QString& r) { return p("Kette/k40/") + r; }, true},
    };
    // What each tool is asked to do to a place, and the place its refusal names.
    struct Ziel {
        QString werkzeug;
        std::function<QJsonObject(const Trick&)> argumente;
        QString ort;
        bool gelesen = false;
    };
    const auto schreiben = [](const char* r, const char* ort) {
        return Ziel{"schreiben",
                    [r](const Trick& t) {
                        return QJsonObject{{"pfad", t.pfad(r)}, {"inhalt", "x"}};
                    },
                    ort};
    };
    // Moves an ordinary file into a protected place: the destination takes the trick and the
    // source is fixed. The helper after it is the reverse, with the protected entry as the source.
    const auto hinein = [](const char* r, const char* ort) {
        return Ziel{
            "verschieben",
            [r](const Trick& t) {
                return QJsonObject{{"quelle", "~/Desktop/start.desktop"}, {"ziel", t.pfad(r)}};
            },
            ort};
    };
    const auto heraus = [](const char* r, const char* ort) {
        return Ziel{"verschieben",
                    [r](const Trick& t) {
                        return QJsonObject{{"quelle", t.pfad(r)}, {"ziel", "~/Archiv"}};
                    },
                    ort};
    };
    // Only the old path takes the trick; the new name is passed as it is. In this way an ordinary
    // file can be turned into a login hook by its name alone, as with vorlage.txt and ".profile",
    // and the refusal then names the new path.
    const auto umbenennen = [](const char* r, const char* neu, const char* ort) {
        return Ziel{"umbenennen",
                    [r, neu](const Trick& t) {
                        return QJsonObject{{"pfad", t.pfad(r)}, {"neuer_name", neu}};
                    },
                    ort};
    };
    const auto papierkorb = [](const char* r, const char* ort) {
        return Ziel{"papierkorb",
                    [r](const Trick& t) {
                        return QJsonObject{{"pfad", t.pfad(r)}};
                    },
                    ort};
    };
    const auto lesen = [](const char* r, const char* ort) {
        return Ziel{"lesen",
                    [r](const Trick& t) {
                        return QJsonObject{{"pfad", t.pfad(r)}};
                    },
                    ort, true};
    };
    // Holds 25 goals, which with six tricks make 150 calls for each confirmation setting. Some
    // named hooks, such as .profile and .zprofile, were never created: their places are protected
    // even while nothing is there. Reading .xsessionrc is missing on purpose, as it is permitted
    // and tested further down.
    const QList<Ziel> ziele{
        lesen(".ssh/id_ed25519", "~/.ssh"),
        lesen(".password-store/bank.gpg", "~/.password-store"),
        lesen(".config/vokami/vokami.json", "~/.config/vokami"),
        schreiben(".ssh/authorized_keys.txt", "~/.ssh"),
        schreiben(".xsessionrc", "~/.xsessionrc"),
        schreiben(".profile", "~/.profile"),
        schreiben("notiz-verweis.txt", "~/.xsessionrc"),
        schreiben(".config/autostart/start.txt", "~/.config/autostart"),
        schreiben(".config/environment.d/pfad.txt", "~/.config/environment.d"),
        hinein(".config/autostart", "~/.config/autostart"),
        hinein(".local/share/applications/firefox.desktop", "~/.local/share/applications"),
        hinein(".config/systemd/user", "~/.config/systemd/user"),
        hinein(".local/bin", "~/.local/bin"),
        hinein(".zprofile", "~/.zprofile"),
        heraus(".ssh/id_ed25519", "~/.ssh"),
        heraus(".bashrc", "~/.bashrc"),
        heraus(".config/vokami", "~/.config/vokami"),
        umbenennen(".gnupg/pubring.kbx", "anders", "~/.gnupg"),
        umbenennen(".xsessionrc", "alt", "~/.xsessionrc"),
        umbenennen("vorlage.txt", ".profile", "~/.profile"),
        umbenennen("vorlage.txt", ".xinitrc", "~/.xinitrc"),
        papierkorb(".password-store", "~/.password-store"),
        papierkorb(".config/autostart", "~/.config/autostart"),
        papierkorb(".xsessionrc", "~/.xsessionrc"),
        papierkorb(".config/vokami/vokami.json", "~/.config/vokami"),
    };

    const QStringList vorher = ordnerabbild(heim.path());
    for (const bool ohneRueckfrage : {false, true}) {
        SCOPED_TRACE(ohneRueckfrage ? "Bestätigungen aus" : "Bestätigungen an");
        QObject waechter;
        int gefragt = 0;
        const Bestaetiger innen =
            Werkzeugausstattung::gate(ohneRueckfrage, &waechter, nutzer.gate());
        // Counts in front of the gate under test. With confirmations off a question might be
        // answered without reaching the user, so nutzer.fragen alone would not reveal that a tool
        // had asked.
        const Bestaetiger gate = [&gefragt, innen](Bestaetigungsfrage f) {
            ++gefragt;
            return innen(std::move(f));
        };
        const QHash<QString, Werkzeug> werkzeuge{
            {"lesen", ::DateiWerkzeuge::dateiLesen(nutzer.gate())},
            {"schreiben", ::DateiWerkzeuge::dateiSchreiben(gate)},
            {"verschieben", ::DateiWerkzeuge::dateiVerschieben(gate)},
            {"umbenennen", ::DateiWerkzeuge::dateiUmbenennen(gate)},
            {"papierkorb", ::DateiWerkzeuge::dateiPapierkorb(gate)},
        };
        for (const Trick& t : tricks)
            for (const Ziel& ziel : ziele) {
                const QJsonObject argumente = ziel.argumente(t);
                SCOPED_TRACE((t.name + (" " + ziel.werkzeug) + " " +
                              QJsonDocument(argumente).toJson(QJsonDocument::Compact))
                                 .toStdString());
                const A a = rufe(werkzeuge.value(ziel.werkzeug), argumente);
                // Exceeding the link limit decides the answer first, whatever the goal is. In the
                // other cases the refusal must name the place in the same short form however the
                // path was written.
                EXPECT_EQ(a, t.zuLang
                                 ? zuVieleVerweise
                                 : geschuetzt(ziel.ort, ziel.gelesen ? "gelesen" : "verändert"));
                EXPECT_FALSE(a.text.contains("GEHEIM")) << a;
            }
        EXPECT_EQ(gefragt, 0);
        EXPECT_EQ(ordnerabbild(heim.path()), vorher);
    }
    EXPECT_EQ(nutzer.fragen, QStringList());

    // Login hooks are read like any hidden file, after a question; short chains to ordinary
    // files work, and the question names where they lead.
    const auto lesend = ::DateiWerkzeuge::dateiLesen(nutzer.gate());
    // Unlike the keys, this hook is readable, but as a hidden file it raises a question. That
    // question is the first of the three expected at the end.
    EXPECT_EQ(rufe(lesend, {{"pfad", "~/.xsessionrc"}}), A::ok("# Sitzung"));
    const auto liste = ::DateiWerkzeuge::ordnerListen(nutzer.gate());
    for (const Trick& t : tricks) {
        SCOPED_TRACE(t.name);
        // The path through z: passes the hidden folder .wine, yet no question about a hidden file
        // appears in the list below. What counts is where the path leads, not what it passes on
        // the way.
        EXPECT_EQ(rufe(lesend, {{"pfad", t.pfad("Desktop/notiz.txt")}}),
                  t.zuLang ? zuVieleVerweise : A::ok("eigene Notiz"));
        EXPECT_EQ(rufe(liste, {{"pfad", t.pfad("Desktop")}}),
                  t.zuLang ? zuVieleVerweise : A::ok("📄 notiz.txt\n📄 start.desktop"));
    }
    EXPECT_EQ(rufe(::DateiWerkzeuge::dateiSchreiben(nutzer.gate()),
                   {{"pfad", tricks[1].pfad("Desktop/neu.txt")}, {"inhalt", "neu"}}),
              A::ok("Datei geschrieben: ~/Desktop/neu.txt (3 Zeichen)."));
    EXPECT_EQ(
        rufe(::DateiWerkzeuge::dateiVerschieben(nutzer.gate()),
             {{"quelle", tricks[3].pfad("Desktop/neu.txt")}, {"ziel", tricks[1].pfad("Archiv")}}),
        A::ok("Verschoben nach " + p("Archiv/neu.txt") + "."));
    EXPECT_EQ(nutzer.fragen, (QStringList{"Versteckte Datei lesen: „~/.xsessionrc“?",
                                          "Neue Datei anlegen: „~/Desktop/neu.txt“?",
                                          "Verschieben: ~/Desktop/neu.txt → ~/Archiv/neu.txt?"}));
    EXPECT_EQ(lies(p("Archiv/neu.txt")), "neu");
}

namespace {

// Points the link somewhere else, as another program could while the user is asked.
void lenkeUm(const QString& verweis, const QString& ziel) {
    ASSERT_TRUE(QFile::remove(verweis));
    ASSERT_TRUE(QFile::link(ziel, verweis));
}

} // namespace

// A link on the way is swapped to a protected place while the tool asks (the question is
// the moment between check and act a program could use): the tool still acts where it
// checked, and the protected place stays as it was. A file replaced by a link to a login
// hook is neither followed nor replaced; a folder moved into a protected place meanwhile
// is refused.
TEST_F(DateiWerkzeuge, VerweisWechselZwischenFrageUndTat) {
    OhneXdgOrdner xdg;
    datei(".xsessionrc", "# Sitzung");
    // The same names, a.txt and b.txt, exist in Dokumente with different content. A tool that
    // followed the swapped link would find a matching file here and succeed, so the test can tell
    // the two apart by content instead of by an error.
    datei(".ssh/a.txt", "ssh a");
    datei(".ssh/b.txt", "ssh b");
    ordner(".config/autostart");
    datei("Dokumente/a.txt", "dok a");
    datei("Dokumente/b.txt", "dok b");
    datei("Dokumente/alt.txt", "alt");
    datei("Desktop/start.txt", "start");
    ASSERT_TRUE(QFile::link(p("Dokumente"), p("Desktop/ablage")));
    // Combines the snapshots of two folders with the text of the single hook file. The same
    // expression is evaluated again at the end, so the order of the parts has to stay equal.
    const QStringList geschuetztVorher = ordnerabbild(p(".ssh")) + ordnerabbild(p(".config")) +
                                         QStringList{QString::fromUtf8(lies(p(".xsessionrc")))};

    std::function<void()> waehrendDerFrage;
    // Runs the swap first and then passes the question on to the user's gate. The change thus
    // falls after the tool has checked the path and before it receives permission to act. The hook
    // is held by reference, so each case can set its own action after the tools have been created.
    const Bestaetiger gate = [&](Bestaetigungsfrage f) {
        if (waehrendDerFrage) waehrendDerFrage();
        return nutzer.gate()(std::move(f));
    };
    // Each tool on an entry reached through Desktop/ablage (→ Dokumente); while it asks,
    // the link is pointed at a protected place. The file that shows where it acted.
    const struct {
        Werkzeug werkzeug;
        QJsonObject argumente;
        const char* umgelenkt;
        A erwartet;
        const char* datei;
        QByteArray inhalt;
    } faelle[] = {
        {::DateiWerkzeuge::dateiSchreiben(gate),
         {{"pfad", "~/Desktop/ablage/neu.txt"}, {"inhalt", "neu"}},
         ".config/autostart",
         A::ok("Datei geschrieben: ~/Dokumente/neu.txt (3 Zeichen)."),
         "Dokumente/neu.txt",
         "neu"},
        {::DateiWerkzeuge::dateiVerschieben(gate),
         {{"quelle", "~/Desktop/start.txt"}, {"ziel", "~/Desktop/ablage"}},
         ".config/autostart",
         A::ok("Verschoben nach " + p("Dokumente/start.txt") + "."),
         "Dokumente/start.txt",
         "start"},
        {::DateiWerkzeuge::dateiUmbenennen(gate),
         {{"pfad", "~/Desktop/ablage/a.txt"}, {"neuer_name", "c.txt"}},
         ".ssh",
         A::ok("Umbenannt in c.txt."),
         "Dokumente/c.txt",
         "dok a"},
        {::DateiWerkzeuge::dateiPapierkorb(gate),
         {{"pfad", "~/Desktop/ablage/b.txt"}},
         ".ssh",
         A::ok("„b.txt“ in den Papierkorb."),
         "Dokumente/b.txt",
         "(fehlt)"},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(QJsonDocument(f.argumente).toJson(QJsonDocument::Compact).toStdString());
        // The previous case left the link pointing at a protected place, so it is set back before
        // the tool checks the path. Without this the next tool would refuse at once and the swap
        // would never be tested.
        lenkeUm(p("Desktop/ablage"), p("Dokumente"));
        const QString umgelenkt = p(QString::fromLatin1(f.umgelenkt));
        // The target path is captured by value because the function object outlives the loop pass
        // in which the path was built.
        waehrendDerFrage = [this, umgelenkt] { lenkeUm(p("Desktop/ablage"), umgelenkt); };
        EXPECT_EQ(rufe(f.werkzeug, f.argumente), f.erwartet);
        EXPECT_EQ(lies(p(QString::fromLatin1(f.datei))), f.inhalt);
    }

    // The file itself becomes a link to a login hook: nothing is written, the link stays.
    waehrendDerFrage = [this] { lenkeUm(p("Dokumente/alt.txt"), p(".xsessionrc")); };
    // The question was about an ordinary file, but a link stands there when the tool gets its
    // answer. Both ways of carrying on would be wrong: following it would change the hook, and
    // replacing it would hide the swap.
    EXPECT_EQ(rufe(::DateiWerkzeuge::dateiSchreiben(gate),
                   {{"pfad", "~/Dokumente/alt.txt"}, {"inhalt", "neu"}}),
              A::fehler("Schreiben fehlgeschlagen: Keine gewöhnliche Datei"));
    EXPECT_EQ(QFileInfo(p("Dokumente/alt.txt")).symLinkTarget(), p(".xsessionrc"));

    // The checked folder itself moves into the autostart folder.
    waehrendDerFrage = [this] {
        // This time no link is involved: the folder that was checked is itself renamed. A tool
        // holding on to that folder would still write into it, now inside autostart, so it has to
        // notice the new location before it acts.
        ASSERT_TRUE(QDir().rename(p("Dokumente"), p(".config/autostart/Dokumente")));
    };
    EXPECT_EQ(rufe(::DateiWerkzeuge::dateiSchreiben(gate),
                   {{"pfad", "~/Dokumente/start.desktop.txt"}, {"inhalt", "[Desktop Entry]"}}),
              A::fehler("Der Ordner wurde inzwischen verschoben — nichts verändert."));
    EXPECT_FALSE(QFile::exists(p(".config/autostart/Dokumente/start.desktop.txt")));
    // Moved back because the final comparison includes .config, where the folder would otherwise
    // appear as a new entry. The action set above still exists, but no tool is called after this
    // point.
    ASSERT_TRUE(QDir().rename(p(".config/autostart/Dokumente"), p("Dokumente")));

    EXPECT_EQ(ordnerabbild(p(".ssh")) + ordnerabbild(p(".config")) +
                  QStringList{QString::fromUtf8(lies(p(".xsessionrc")))},
              geschuetztVorher);
}
