// The frame series of the real program: which files a count or sentence gives, the log
// line, transparent and coloured backgrounds, and one approved frame of each.
#include "Hilfen/BildVergleich.h"
#include "RenderLauf.h"

#include <QDir>
#include <QImageReader>

#include <gtest/gtest.h>

namespace {

QStringList dateien(const QString& ordner) {
    return QDir(ordner).entryList({"*.png"}, QDir::Files, QDir::Name);
}

QStringList namen(int n) {
    QStringList l;
    for (int i = 0; i < n; ++i)
        l.append(QStringLiteral("frame_%1.png").arg(i, 4, 10, QLatin1Char('0')));
    return l;
}

QImage liesBild(const QString& pfad) {
    return QImageReader(pfad).read();
}

// One anim run into its own folder: the files the count gives, the log line, the frame size.
void pruefeAnim(RenderLauf& lauf, const char* frames, int anzahl) {
    SCOPED_TRACE(frames);
    const QString ordner = lauf.pfad(QStringLiteral("anim-%1/neu").arg(frames));
    const auto e = lauf.starte({{"VOKAMI_RENDER_ANIM", ordner}, {"VOKAMI_RENDER_FRAMES", frames}});
    EXPECT_EQ(e.code, 0) << e.fehlerausgabe.toStdString();
    // The folder is made, with its parents.
    EXPECT_TRUE(QDir(ordner).exists());
    EXPECT_EQ(dateien(ordner), namen(anzahl));
    EXPECT_EQ(e.logZeilen,
              QStringList{
                  QStringLiteral("HUD-Anim gerendert: %1 Frames nach %2").arg(anzahl).arg(ordner)});
    if (anzahl > 0) {
        EXPECT_EQ(liesBild(ordner + "/frame_0000.png").size(), QSize(880, 540));
    }
}

} // namespace

TEST(RenderSequenz, HudAnimZahlDerFrames) {
    RenderLauf lauf;
    struct Fall {
        const char* frames;
        int dateien;
    };
    const Fall faelle[] = {{"0", 0}, {"1", 1}, {"12", 12}, {"-3", 0}};
    for (const auto& f : faelle)
        pruefeAnim(lauf, f.frames, f.dateien);
    // One frame: waves at level 0.5, the same as its approved picture.
    const auto e =
        BildVergleich::pruefe(liesBild(lauf.pfad("anim-1/neu/frame_0000.png")), "render-anim-0000");
    EXPECT_TRUE(e.gleich) << e.meldung.toStdString();
}

// A count that is no number gives the default series, the longest run here: a test of its own.
TEST(RenderSequenz, HudAnimOhneZahlDieStandardfolge) {
    RenderLauf lauf;
    pruefeAnim(lauf, "abc", 180);
    // The ring in the middle of the default series.
    const auto r = BildVergleich::pruefe(liesBild(lauf.pfad("anim-abc/neu/frame_0120.png")),
                                         "render-anim-0120");
    EXPECT_TRUE(r.gleich) << r.meldung.toStdString();
}

TEST(RenderSequenz, LiveboxStufen) {
    RenderLauf lauf;
    struct Fall {
        const char* name;
        std::optional<QString> text;
        int dateien;
    };
    const Fall faelle[] = {
        {"standard", std::nullopt, 14},
        {"doppelte Leerstelle", QStringLiteral("eins  zwei"), 9},
        {"ein Wort", QStringLiteral("Hallo"), 8},
        {"leer", QString(), 7},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        const QString ordner = lauf.pfad(QStringLiteral("pille-%1").arg(f.dateien));
        QMap<QString, QString> v{{"VOKAMI_RENDER_LIVEBOX", ordner}};
        if (f.text) v.insert("VOKAMI_RENDER_LBTEXT", *f.text);
        const auto e = lauf.starte(v);
        EXPECT_EQ(e.code, 0) << e.fehlerausgabe.toStdString();
        EXPECT_EQ(dateien(ordner), namen(f.dateien));
        EXPECT_TRUE(e.logZeilen.isEmpty()) << e.logZeilen.join("\n").toStdString();
        const QImage erstes = liesBild(ordner + "/frame_0000.png");
        EXPECT_EQ(erstes.size(), QSize(1360, 400));
        // The default background: opaque #04060b.
        EXPECT_EQ(erstes.pixel(0, 0), qRgb(0x04, 0x06, 0x0b));
    }
    const auto e = BildVergleich::pruefe(liesBild(lauf.pfad("pille-14/frame_0007.png")),
                                         "render-livebox-0007");
    EXPECT_TRUE(e.gleich) << e.meldung.toStdString();

    const QString klar = lauf.pfad("pille-klar");
    ASSERT_EQ(lauf.starte({{"VOKAMI_RENDER_LIVEBOX", klar}, {"VOKAMI_RENDER_LBBG", "clear"}}).code,
              0);
    EXPECT_EQ(qAlpha(liesBild(klar + "/frame_0003.png").pixel(0, 0)), 0);
    const QString gross = lauf.pfad("pille-Clear");
    ASSERT_EQ(lauf.starte({{"VOKAMI_RENDER_LIVEBOX", gross}, {"VOKAMI_RENDER_LBBG", "Clear"}}).code,
              0);
    EXPECT_EQ(qAlpha(liesBild(gross + "/frame_0003.png").pixel(0, 0)), 255);
}

TEST(RenderSequenz, FilmframeNurAusGanzzahlen) {
    RenderLauf lauf;
    const auto bild = [&](const char* name, const char* i) {
        const QString pfad = lauf.pfad(QStringLiteral("bilder/%1.png").arg(name));
        EXPECT_EQ(lauf.starte({{"VOKAMI_RENDER_DEMO", pfad}, {"VOKAMI_RENDER_DEMO_I", i}}).code, 0);
        return liesBild(pfad);
    };
    const QImage null = bild("null", "0");
    const QImage fuenf = bild("fuenf", "5");
    EXPECT_EQ(bild("plus", "+5"), fuenf);
    EXPECT_EQ(bild("komma", "5.0"), null);
    EXPECT_NE(fuenf, null);
}
