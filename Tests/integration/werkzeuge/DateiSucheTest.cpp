// The file tools that find: search by part of a name in the right folder, list a folder,
// open a file or folder (looking a missing one up by name).
#include "PrivatesHeim.h"

#include "Vokami/Agent/DateiWerkzeuge.h"
#include "VokamiCore/Einstellungen/Einstellungen.h"
#include "VokamiCore/Einstellungen/PfadAlias.h"
#include "VokamiCore/Einstellungen/Speicher.h"

#include <QDir>
#include <QFile>
#include <QUrl>
#include <QUuid>

namespace {

using A = Werkzeugausgabe;

// Builds small folder trees in the test home folder and runs three tools on them through rufe:
// search, list and open. Search takes a store with the user's folder aliases, which may be null,
// and answers with full paths, one per line; list answers with one marked name per line. Open gets
// the function that does the opening, so the tests record the URLs instead of starting a program.
// As the fixture's name hides the tool's inside a test, the calls need the leading "::".
class DateiWerkzeuge : public PrivatesHeim {};

// A store in memory holding a single alias. The Einstellungen object is only a temporary; the
// alias stays in the store, which the caller passes on to the tool.
std::shared_ptr<Speicher> speicherMitAlias(const QString& name, const QString& pfad) {
    auto s = Speicher::imSpeicher();
    PfadAlias a;
    a.id = QUuid::createUuid();
    a.name = name;
    a.pfad = pfad;
    Einstellungen(s).setze(Einst::verzeichnisAliase, {a});
    return s;
}

// An empty text gives one empty line, not none, so check the kind of answer before counting.
QStringList zeilen(const A& a) {
    return a.text.split(u'\n');
}

} // namespace

TEST_F(DateiWerkzeuge, SuchenFindetNachTeilnamenImRichtigenOrdner) {
    datei("Desktop/Bericht-2025.txt");
    datei("Documents/bericht.md");
    datei("Documents/Sub/BERICHT-alt.pdf");
    ordner("Documents/Berichte");
    // Neither a file in a hidden folder nor a hidden file in a visible one may turn up in the hits
    // below.
    datei(".versteckt/bericht.txt");
    datei("Documents/.bericht-geheim.txt");
    ordner("Leer");
    // The alias is stored with blanks and a capital and still has to match "projekte" below.
    const auto w = ::DateiWerkzeuge::dateiSuchen(speicherMitAlias(" Projekte ", "~/Documents/Sub"),
                                                 nutzer.gate());
    struct Fall {
        QString name, ordner;
        QStringList treffer; // relative to home, sorted
    };
    // Folder words work in German although the folders are called Desktop and Documents, and case
    // and outer blanks count neither in the name nor in the folder. A folder such as Berichte is a
    // hit itself.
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
        QStringList ist = zeilen(a);
        // The order of the hits is left open. Sorting goes by character code, capitals first, so
        // each list in the table must be written that way: "Berichte", "Sub", "bericht.md".
        ist.sort();
        EXPECT_EQ(ist, erwartet);
    }
    // An empty folder is just no match; a missing one cannot be read.
    EXPECT_EQ(rufe(w, {{"name", "bericht"}, {"ordner", p("Leer")}}),
              A::ok("Keine Treffer für „bericht“ in " + p("Leer") + "."));
    // A full path that is missing is an error, unlike the unknown word "irgendwo", which falls
    // back to the home folder.
    EXPECT_EQ(rufe(w, {{"name", "x"}, {"ordner", p("fehlt")}}),
              A::fehler("Ordner nicht lesbar: " + p("fehlt")));
    EXPECT_EQ(rufe(w, {{"name", "  "}, {"ordner", ""}}), A::fehler("Kein Suchname."));
    EXPECT_EQ(rufe(w, {{"ordner", "desktop"}}), A::fehler("Kein Suchname."));
}

TEST_F(DateiWerkzeuge, SuchenKenntLokalisierteBenutzerordner) {
    QFile f(userDirs());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(
        "XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\nXDG_DOCUMENTS_DIR=\"$HOME/Documents/Papiere\"\n"
        "XDG_DOWNLOAD_DIR=\"$HOME/Téléchargements\"\n");
    // Closed before the search, so that the entries are on disk when the tool looks for them.
    f.close();
    datei("Schreibtisch/notiz.txt");
    // A decoy: once the configuration names Schreibtisch, a folder called Desktop is no longer the
    // desktop, and this file must not be found.
    datei("Desktop/notiz-alt.txt");
    datei("Documents/Papiere/notiz-papier.txt");
    datei("Téléchargements/notiz-web.txt");
    const auto w = ::DateiWerkzeuge::dateiSuchen(nullptr, nutzer.gate());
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
    EXPECT_EQ(zeilen(a).size(), 30);
    // Which 30 of the 40 files come back is not fixed, only that each is one of them.
    for (const auto& z : zeilen(a))
        EXPECT_TRUE(z.startsWith(p("Viele/treffer-"))) << z.toStdString();
}

TEST_F(DateiWerkzeuge, OrdnerListen) {
    const auto w = ::DateiWerkzeuge::ordnerListen(nutzer.gate());
    datei("Liste/beta.txt");
    datei("Liste/Zeta.txt");
    datei("Liste/.hidden");
    ordner("Liste/alpha");
    datei("Ziel/drin");
    QFile::link(p("Ziel"), p("Liste/link-ordner"));
    // A link to a folder is listed as a folder; one that leads nowhere is still listed, as a file.
    QFile::link(p("nirgends"), p("Liste/link-kaputt"));
    EXPECT_EQ(rufe(w, {{"pfad", " ~/Liste "}}),
              A::ok("📄 Zeta.txt\n📁 alpha\n📄 beta.txt\n📄 link-kaputt\n📁 link-ordner"));
    // A link to the folder lists the folder under its real path.
    QFile::link(p("Liste"), p("Verweis"));
    EXPECT_EQ(rufe(w, {{"pfad", p("Verweis")}}).text, rufe(w, {{"pfad", "~/Liste"}}).text);

    // Three digits make the order of the names the order of the numbers, so a cut after 80 entries
    // must end at d079.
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
    // A file is no folder to list, and the answer gives the full path even though "~" was passed.
    EXPECT_EQ(rufe(w, {{"pfad", "~/Liste/beta.txt"}}),
              A::fehler("Ordner nicht gefunden: " + p("Liste/beta.txt")));
    EXPECT_EQ(rufe(w, {{"pfad", "~/gibtsnicht"}}),
              A::fehler("Ordner nicht gefunden: " + p("gibtsnicht")));
    EXPECT_EQ(rufe(w, {{"pfad", " "}}), A::fehler("Kein Pfad."));
}

TEST_F(DateiWerkzeuge, OeffnenSuchtFehlendeNachNamenOrdnerVorDatei) {
    // The tool's function writes into this list by reference, so the list must outlive the tool.
    QList<QUrl> geoeffnet;
    const auto w = ::DateiWerkzeuge::imFinderOeffnen(
        [&](const QUrl& u) {
            geoeffnet << u;
            return true;
        },
        nutzer.gate());
    // "/weg/ZIEL" does not exist, so its last part is searched for in the home folder without
    // regard to case. Both entries match, and the folder wins although it lies one level deeper
    // than the file.
    datei("A/ziel");
    ordner("B/C/Ziel");
    datei("Doku.txt");
    EXPECT_EQ(rufe(w, {{"pfad", "~/Doku.txt"}}), A::ok("Geöffnet: " + p("Doku.txt")));
    EXPECT_EQ(rufe(w, {{"pfad", "/weg/ZIEL"}}), A::ok("Geöffnet: " + p("B/C/Ziel")));
    EXPECT_EQ(geoeffnet, (QList<QUrl>{QUrl::fromLocalFile(p("Doku.txt")),
                                      QUrl::fromLocalFile(p("B/C/Ziel"))}));
    EXPECT_EQ(rufe(w, {{"pfad", "~/nichts.txt"}}),
              A::fehler("„nichts.txt“ nicht gefunden — auch nicht per Suche im Home-Verzeichnis."));
    // Here the file exists but opening it fails, which must be reported as such and not as a
    // missing file.
    const auto kaputt =
        ::DateiWerkzeuge::imFinderOeffnen([](const QUrl&) { return false; }, nutzer.gate());
    EXPECT_EQ(rufe(kaputt, {{"pfad", p("Doku.txt")}}), A::fehler("Konnte nicht öffnen."));
}
