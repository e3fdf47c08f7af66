// Reading files with the agent's file tool: text and PDF, control characters in a path,
// keys and the app's own settings refused.
#include "PrivatesHeim.h"

#include "Vokami/Agent/DateiWerkzeuge.h"
#include "Vokami/Agent/Dateipfade.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QRandomGenerator>
#include <QStandardPaths>

namespace {

using A = Werkzeugausgabe;

// Puts files into a test home folder, calls the file reading tool on them through rufe and
// compares the answers, in nearly every case kind and text together. The first test covers text,
// size limits and PDFs, the next control characters in the path, the last the protected places,
// also when reached through links or "..". The fixture adds nothing to PrivatesHeim. Inside a test
// its name hides the tool's, so the tool is reached with a leading "::".
class DateiWerkzeuge : public PrivatesHeim {};

// A PDF with real text (QPdfWriter embeds the font) or only a picture of text (a scan).
void pdf(const QString& pfad, const QString& text, bool nurBild, int rauschen = 0) {
    QPdfWriter schreiber(pfad);
    // Declared after the writer, so it is destroyed first; that ends the painting and finishes the
    // PDF. The file is complete only once this function has returned.
    QPainter maler(&schreiber);
    if (nurBild) {
        QImage bild(600, 200, QImage::Format_RGB32);
        bild.fill(Qt::white);
        QPainter b(&bild);
        b.drawText(20, 100, text);
        b.end();
        maler.drawImage(QRect(0, 0, 3000, 1000), bild);
    } else {
        maler.setFont(QFont(QStringLiteral("DejaVu Sans"), 12));
        maler.drawText(200, 400, text);
    }
    if (rauschen > 0) { // noise does not compress: makes the file large
        // 900 gives 810,000 random pixels, drawn at y 2000, clear of the text at y 400.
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
    // Blanks around the path are dropped, but those at the start of the content and its final
    // newline must come back unchanged.
    EXPECT_EQ(rufe(w, {{"pfad", " " + p("a.txt") + " "}}), A::ok("  Grüße 👍🏽\n"));

    // The limit is 8000 visible characters, not bytes or UTF-16 units. Each emoji with its skin
    // tone is two code points, 8 bytes in UTF-8, so 72,000 bytes go in and the first 8000 * 8 =
    // 64,000 come back, with no emoji cut in half.
    QByteArray lang;
    for (int i = 0; i < 9000; ++i)
        lang += "👍🏽";
    datei("lang.md", lang);
    const A gekuerzt = rufe(w, {{"pfad", p("lang.md")}});
    ASSERT_EQ(gekuerzt.art, A::Art::ok);
    EXPECT_EQ(gekuerzt.text, QString::fromUtf8(lang.left(8000 * 8)));

    const A keinText = A::fehler("Keine lesbare Textdatei (Binärformat wird nicht unterstützt).");
    // Plain letters, refused for their size alone, with the same answer as a binary file.
    datei("gross.txt", QByteArray(600'000, 'a'));
    EXPECT_EQ(rufe(w, {{"pfad", p("gross.txt")}}), keinText);
    // The length is given because the data holds a zero byte, where a C string would end.
    datei("binaer.dat", QByteArray("\xff\xfe\x00\x01", 4));
    EXPECT_EQ(rufe(w, {{"pfad", p("binaer.dat")}}), keinText);
    EXPECT_EQ(rufe(w, {{"pfad", p("fehlt.txt")}}),
              A::fehler("Datei fehlt oder ist zu groß (max 20 MB)."));
    EXPECT_EQ(rufe(w, {{"pfad", ""}}), A::fehler("Kein Pfad."));

    // Larger than the text file refused above and still read, so that limit does not apply to
    // PDFs. The capital ending must be recognised as well.
    pdf(p("vertrag.PDF"), QStringLiteral("Mietvertrag Köln"), false, 900);
    ASSERT_GT(QFileInfo(p("vertrag.PDF")).size(), 600'000);
    const A vertrag = rufe(w, {{"pfad", p("vertrag.PDF")}});
    EXPECT_EQ(vertrag, A::ok("Mietvertrag Köln"));
    pdf(p("scan.pdf"), QStringLiteral("Nur ein Bild"), true);
    EXPECT_EQ(rufe(w, {{"pfad", p("scan.pdf")}}),
              A::fehler("PDF hat keinen Textlayer (vermutlich ein Scan) — nicht lesbar."));
    datei("kaputt.pdf", "%PDF-1.4 nichts weiter");
    EXPECT_EQ(rufe(w, {{"pfad", p("kaputt.pdf")}}), A::fehler("PDF nicht lesbar."));
    {
        QFile riesig(p("riesig.pdf"));
        ASSERT_TRUE(riesig.open(QIODevice::WriteOnly));
        // One byte over 20,000,000, set as a length without writing any content. The answer must
        // be the one about size, not the one the broken PDF gets.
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
    // 0x00 to 0x1f and 0x7f make 33 characters; with three positions each, 99 calls must be
    // refused.
    QList<char16_t> steuer;
    for (char16_t c = 0; c < 0x20; ++c)
        steuer << c;
    steuer << 0x7f;
    for (const char16_t c : steuer) {
        const QString z(QChar{c});
        // The code is padded to four hex digits in capitals: 0x1f becomes U+001F.
        const A nein =
            A::fehler(QStringLiteral("Pfad oder Name enthält ein Steuerzeichen (U+%1) — abgelehnt.")
                          .arg(QStringLiteral("%1").arg(c, 4, 16, QLatin1Char('0')).toUpper()));
        // At either end a tab or newline could pass for a blank to be trimmed, so the tool has to
        // check the path before it trims.
        for (const QString& pfad : {"~/Dokumente/notiz.txt" + z, z + "~/Dokumente/notiz.txt",
                                    "~/Doku" + z + "mente/notiz.txt"}) {
            SCOPED_TRACE(static_cast<int>(c));
            EXPECT_EQ(rufe(w, {{"pfad", pfad}}), nein);
        }
    }
    for (const char16_t c : {u'\u0080', u'\u009f', u'\u00a0', u'\u200b', u'\ufeff'}) {
        SCOPED_TRACE(static_cast<int>(c));
        const QString name = "Dokumente/a" + QString(QChar{c}) + "b.txt";
        // A real file carries the odd name, so getting its content back shows that the character
        // reached the file system unchanged.
        datei(name, "offen");
        EXPECT_EQ(rufe(w, {{"pfad", "~/" + name}}), A::ok("offen"));
    }
    // Neither the refusals nor the reads inside the home folder may ask the user anything.
    EXPECT_TRUE(nutzer.fragen.isEmpty());
}

TEST_F(DateiWerkzeuge, LesenVerweigertSchluesselUndEinstellungen) {
    const auto w = ::DateiWerkzeuge::dateiLesen(nutzer.gate());
    // The settings folder depends on the environment, so the expected place is derived from this
    // same path below instead of being spelled out.
    const QString konfig =
        QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/vokami";
    QDir().mkpath(konfig);
    QFile einstellungen(konfig + "/einstellungen.json");
    ASSERT_TRUE(einstellungen.open(QIODevice::WriteOnly));
    einstellungen.write("{}");
    einstellungen.close();
    // "ort" is the protected folder that the refusal names, not the file asked for.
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
    QFile::link(p(".ssh/id_ed25519"), p("Desktop/harmlos.txt"));
    QFile::link(p(".ssh"), p("Schluessel"));
    EXPECT_EQ(rufe(w, {{"pfad", p("Desktop/harmlos.txt")}}), ssh);
    EXPECT_EQ(rufe(w, {{"pfad", p("Schluessel/id_ed25519")}}), ssh);
    // Written with "~" as the model writes paths: the same place, the same refusal; and a
    // file next to it is read.
    EXPECT_EQ(rufe(w, {{"pfad", "~/.ssh/id_ed25519"}}), ssh);
    // "Schluessel" links to ~/.ssh, whose parent is the home folder. Dropping the ".." as text or
    // following the link first therefore ends at the same key.
    EXPECT_EQ(rufe(w, {{"pfad", "~/Schluessel/../.ssh/id_ed25519"}}), ssh);
    datei("Desktop/offen.txt", "offen");
    EXPECT_EQ(rufe(w, {{"pfad", "~/Desktop/offen.txt"}}), A::ok("offen"));
}
