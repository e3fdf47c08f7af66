// A layer clipped through a kept coverage shows the pixels of a layer clipped afresh: the
// kept runs of pixels the shape does not fully cover reach every such pixel, for every
// frame the coverage serves, and a coverage of another shape or place is never used. Lines
// drawn and coloured where they drew give the pixels of colouring the whole layer.
#include "Vokami/Malen/Raster/Ebene.h"
#include "Hilfen/PixelAbweichung.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <thread>

namespace {

const QSize beschnittLeinwand(260, 160);

// What a frame draws into the layer.
using Inhalt = std::function<void(Ebene&, const QRectF&)>;

// Everything covered, in a gradient of colours and opacities: every coverage step shows.
void fuelleAlles(Ebene& e, const QRectF& bereich) {
    QLinearGradient v(bereich.topLeft(), bereich.bottomRight());
    v.setColorAt(0, QColor(255, 120, 20, 255));
    v.setColorAt(0.5, QColor(30, 200, 255, 140));
    v.setColorAt(1, QColor(250, 250, 250, 60));
    e.maler().fillRect(bereich, v);
}

// Only a wavy line: the occupied pixels are a part of the layer.
void nurLinie(Ebene& e, const QRectF& bereich) {
    QPolygonF punkte;
    for (int i = 0; i <= 40; ++i) {
        const double u = i / 40.0;
        punkte << QPointF(bereich.left() + 6 + u * (bereich.width() - 40),
                          bereich.center().y() + 0.35 * bereich.height() * std::sin(7 * u));
    }
    e.linie(punkte, 3.5);
    e.faerbe(QColor(90, 255, 160, 210));
}

// A layer over bereich of a canvas, drawn by inhalt and clipped to form, through the kept
// coverage when one is given.
QImage beschnitten(const QRectF& bereich, const Inhalt& inhalt, const QPainterPath& form,
                   Ebene::Maske* maske = nullptr, const QVariantList& schluessel = {}) {
    QImage leinwand(beschnittLeinwand, QImage::Format_ARGB32_Premultiplied);
    leinwand.fill(Qt::transparent);
    QPainter p(&leinwand);
    Ebene ebene(p, bereich);
    inhalt(ebene, bereich);
    if (maske)
        ebene.beschneide(form, *maske, schluessel);
    else
        ebene.beschneide(form);
    return ebene.bild().copy();
}

QPainterPath platte(const QRectF& r) {
    QPainterPath form;
    form.setFillRule(Qt::WindingFill);
    form.addRoundedRect(r, 12, 12);
    return form;
}

// An annulus: rows through its middle have the hole between two covered stretches.
QPainterPath ring(const QRectF& r) {
    QPainterPath form;
    form.setFillRule(Qt::OddEvenFill);
    form.addEllipse(r.adjusted(8.3, 4.6, -8.3, -4.6));
    form.addEllipse(r.adjusted(60.2, 35.4, -60.2, -35.4));
    return form;
}

QPainterPath kleinerStern(const QRectF& r) {
    QPainterPath form;
    const QPointF m = r.center();
    form.moveTo(m + QPointF(0, -30));
    form.lineTo(m + QPointF(24.5, 22.3));
    form.lineTo(m + QPointF(-27.7, -8.1));
    form.lineTo(m + QPointF(27.7, -8.1));
    form.lineTo(m + QPointF(-24.5, 22.3));
    form.closeSubpath();
    return form;
}

} // namespace

TEST(EbeneBeschnitt, BehalteneDeckungGibtDiePixelDesFrischenBeschnitts) {
    struct Form {
        const char* name;
        std::function<QPainterPath(const QRectF&)> form;
        // Points outside and inside the shape, from the layer's centre in halves of its
        // width and height.
        QPointF aussen, innen;
    };
    const Form formen[] = {
        {"Platte über die ganze Ebene", platte, {-0.995, -0.99}, {-0.67, -0.38}},
        {"Ring mit Loch", ring, {0.08, 0.23}, {-0.75, -0.08}},
        {"Stern kleiner als die Ebene, Loch in der Mitte",
         kleinerStern,
         {-0.92, -0.85},
         {0, -0.34}},
    };
    struct Inhaltsart {
        const char* name;
        Inhalt inhalt;
        bool fuellt; // covers every pixel
    };
    const Inhaltsart inhalte[] = {{"alles gefüllt", fuelleAlles, true},
                                  {"nur eine Linie", nurLinie, false}};
    // At the origin, and at a place that is not on whole pixels (the layer widens to them).
    const QRectF bereiche[] = {QRectF(0, 0, 240, 130), QRectF(7.4, 11.6, 230.3, 128.2)};
    for (const QRectF& bereich : bereiche) {
        for (const Form& f : formen) {
            for (const Inhaltsart& i : inhalte) {
                SCOPED_TRACE(std::string(f.name) + ", " + i.name + ", Ebene bei " +
                             std::to_string(bereich.x()));
                const QPainterPath form = f.form(bereich);
                Ebene::Maske maske;
                const QImage frisch = beschnitten(bereich, i.inhalt, form);
                const QImage behalten = beschnitten(bereich, i.inhalt, form, &maske, {1});
                EXPECT_LE(PixelAbweichung::vormultipliziert(behalten, frisch), 1);
                if (i.fuellt) {
                    // The clip did something: cleared outside, kept inside.
                    // The layer starts at the whole pixel at or before the area's corner.
                    const QPointF ecke(std::floor(bereich.left()), std::floor(bereich.top()));
                    const auto pixel = [&](QPointF anteil) {
                        const QPointF p = bereich.center() - ecke +
                                          QPointF(anteil.x() * bereich.width() / 2,
                                                  anteil.y() * bereich.height() / 2);
                        return QPoint(int(std::floor(p.x())), int(std::floor(p.y())));
                    };
                    const QPoint aussen = pixel(f.aussen), innen = pixel(f.innen);
                    EXPECT_EQ(qAlpha(behalten.pixel(aussen)), 0);
                    EXPECT_GT(qAlpha(behalten.pixel(innen)), 0);
                    EXPECT_EQ(behalten.pixel(innen), frisch.pixel(innen));
                }
            }
        }
    }
}

// One coverage serves frame after frame of other content; a changed key, size or place
// makes it afresh, so it never clips to a shape the frame did not ask for.
TEST(EbeneBeschnitt, DeckungDientWeiterUndWirdBeiAenderungNeu) {
    const QRectF bereich(0, 0, 240, 130);
    Ebene::Maske maske;
    const auto bildNr = [&] { return maske.deckung.cacheKey(); };

    struct Bild {
        const char* name;
        QRectF bereich;
        QPainterPath form;
        QVariantList schluessel;
        Inhalt inhalt;
        bool neu; // the coverage is made afresh for this frame
    };
    const QRectF kleiner(0, 0, 200, 100);
    const QRectF verschoben(20, 10, 240, 130);
    const Bild bilder[] = {
        {"erstes Bild", bereich, platte(bereich), {240, 130}, fuelleAlles, true},
        {"anderer Inhalt", bereich, platte(bereich), {240, 130}, nurLinie, false},
        {"wieder gefüllt", bereich, platte(bereich), {240, 130}, fuelleAlles, false},
        {"anderer Schlüssel, andere Form", bereich, ring(bereich), {1}, fuelleAlles, true},
        {"kleinere Ebene", kleiner, ring(kleiner), {1}, fuelleAlles, true},
        {"gleiche Größe, andere Lage", verschoben, ring(verschoben), {1}, nurLinie, true},
    };
    qint64 vorige = bildNr();
    for (const Bild& b : bilder) {
        SCOPED_TRACE(b.name);
        const QImage behalten = beschnitten(b.bereich, b.inhalt, b.form, &maske, b.schluessel);
        EXPECT_LE(
            PixelAbweichung::vormultipliziert(behalten, beschnitten(b.bereich, b.inhalt, b.form)),
            1);
        EXPECT_EQ(bildNr() != vorige, b.neu);
        vorige = bildNr();
    }
}

namespace {

// Three crossing lines over a layer of that width: a wave running past both edges, a closed
// ring, and a short stroke along the right edge (the bytes after a row's last pixel).
QImage linienEbene(int breite, bool vorherGemalt) {
    QImage leinwand(QSize(breite, 90), QImage::Format_ARGB32_Premultiplied);
    leinwand.fill(Qt::transparent);
    QPainter p(&leinwand);
    Ebene ebene(p, QRectF(0, 0, breite, 90));
    // A painter taken and put away draws nothing, but afterwards the layer may hold anything.
    if (vorherGemalt) ebene.maler();
    QPolygonF welle, ring, rand;
    for (int i = 0; i <= 150; ++i) {
        const double u = i / 150.0;
        welle << QPointF(-8 + u * (breite + 16), 45 + 30 * std::sin(11 * u));
        ring << QPointF(breite * 0.6 + 28 * std::cos(6.283 * u), 45 + 28 * std::sin(6.283 * u));
    }
    rand << QPointF(breite - 0.6, 5) << QPointF(breite - 0.4, 85);
    ebene.linie(welle, 2.2);
    ebene.linie(ring, 1.5, true);
    ebene.linie(rand, 1.8);
    ebene.faerbe(0, breite,
                 {{0, QColor(255, 80, 40, 200)}, {0.5, QColor(40, 220, 255)}, {1, Qt::white}});
    return ebene.bild().copy();
}

} // namespace

// A layer of lines alone is coloured only where its lines drew; that must be every pixel
// that holds anything, at any width (rows of more than 1024 pixels need more than one word
// of blocks).
TEST(EbeneLinien, FaerbtWieUeberDieGanzeEbene) {
    for (const int breite : {37, 130, 1024, 1100}) {
        SCOPED_TRACE(breite);
        const QImage linien = linienEbene(breite, false);
        EXPECT_EQ(linien, linienEbene(breite, true));
        int gemalt = 0;
        for (int y = 0; y < linien.height(); ++y)
            for (int x = 0; x < linien.width(); ++x)
                gemalt += linien.pixel(x, y) != 0;
        EXPECT_GT(gemalt, breite) << "die Linien fehlen";
    }
}

// The coverage buffer and its blocks are kept per thread between layers: a layer drawn after
// others of other sizes equals one drawn on a thread that never drew.
TEST(EbeneLinien, NachAnderenEbenenWieAufFrischemFaden) {
    QImage frisch;
    std::thread([&] { frisch = linienEbene(130, false); }).join();
    for (const int breite : {1100, 37, 130})
        linienEbene(breite, false);
    EXPECT_EQ(linienEbene(130, false), frisch);
}

// A blurred layer at a lower resolution is composited only where it holds anything: the
// target gets the same pixels as from one smooth draw of the whole layer, for a glow in a
// corner, one across the layer, and none, at the resolutions the glows use.
TEST(EbeneGlow, NurWoEtwasIstWieEinGanzesBild) {
    struct GlowFall {
        const char* name;
        QRectF form;
        double aufloesung;
    };
    const GlowFall faelle[] = {
        {"Ecke, ein Fünftel", {3, 4, 8, 6}, 0.2},
        {"quer, halb", {-10, 40, 300, 3}, 0.5},
        {"Mitte, halb", {120, 30, 20, 20}, 0.5},
        {"leer", {}, 0.5},
    };
    for (const GlowFall& f : faelle) {
        SCOPED_TRACE(f.name);
        QImage grund(QSize(260, 90), QImage::Format_ARGB32_Premultiplied);
        grund.fill(QColor(30, 40, 50));
        QImage mitGlow = grund;
        QImage ganz = grund;
        const QRectF bereich(-20.3, -15.6, 300, 120);
        const auto male = [&](QImage& ziel, bool ganzesBild) {
            QPainter p(&ziel);
            p.translate(0.4, 0.3);
            Ebene e(p, bereich, f.aufloesung);
            if (!f.form.isEmpty()) e.maler().fillRect(f.form, QColor(40, 200, 255, 200));
            e.weichzeichne(6);
            if (!ganzesBild) {
                e.setzeAuf(p);
                return;
            }
            p.setRenderHint(QPainter::SmoothPixmapTransform);
            p.drawImage(bereich, e.bild());
        };
        male(mitGlow, false);
        male(ganz, true);
        EXPECT_EQ(mitGlow, ganz);
        if (!f.form.isEmpty()) {
            EXPECT_NE(mitGlow, grund);
        }
    }
}

namespace {

struct DirektFall {
    const char* name;
    QTransform lage;
    QPainter::CompositionMode modus;
    bool deckenderGrund;
    bool geschlossen;
};

// A wave from beyond the left edge to beyond the right one, or a ring cut by the top edge,
// over a ground, drawn by the painter's transform and mode: straight into the pixels, or
// through a layer of its own as a style's line was drawn.
QImage direkteLinie(const DirektFall& f, bool direkt, bool* gezeichnet = nullptr) {
    QImage bild(QSize(220, 70), QImage::Format_ARGB32_Premultiplied);
    bild.fill(f.deckenderGrund ? QColor(20, 24, 30) : QColor(0, 0, 0, 0));
    QPainter p(&bild);
    p.setRenderHint(QPainter::Antialiasing);
    // Something already there, which plus adds to and source over covers.
    p.fillRect(QRectF(60, 10, 40, 50), QColor(200, 60, 255, 120));
    p.setTransform(f.lage);
    p.setCompositionMode(f.modus);
    QPolygonF linie;
    for (int i = 0; i <= 120; ++i) {
        const double u = i / 120.0;
        if (f.geschlossen)
            linie << QPointF(120 + 40 * std::cos(6.283 * u), 12 + 30 * std::sin(6.283 * u));
        else
            linie << QPointF(-15 + u * 260, 35 + 22 * std::sin(9 * u));
    }
    const QGradientStops stopps{
        {0, QColor(255, 80, 40, 200)}, {0.5, QColor(40, 220, 255)}, {1, QColor(255, 255, 255, 90)}};
    if (direkt) {
        const bool ja = Ebene::linieDirekt(p, linie, 2.6, f.geschlossen, 0, 220, stopps);
        if (gezeichnet) *gezeichnet = ja;
    } else {
        Ebene ebene(p, linie.boundingRect().adjusted(-2.3, -2.3, 2.3, 2.3));
        ebene.linie(linie, 2.6, f.geschlossen);
        ebene.faerbe(0, 220, stopps);
        ebene.setzeAuf(p, f.modus);
    }
    p.end();
    return bild;
}

} // namespace

// A line drawn straight into an image's pixels gives the bytes of the line drawn into a
// layer of its own, coloured there and put on: in source over and plus, on an opaque or a
// clear ground, moved by parts of a pixel, scaled as a glow layer's painter or a doubled
// pixel ratio is, and reaching past the image's edges.
TEST(EbeneLinien, DirektGibtDiePixelDerEigenenEbene) {
    const DirektFall faelle[] = {
        {"über deckend", {}, QPainter::CompositionMode_SourceOver, true, false},
        {"über klar, verschoben", QTransform::fromTranslate(0.37, -0.6),
         QPainter::CompositionMode_SourceOver, false, false},
        {"plus, halbe Auflösung", QTransform(0.5, 0, 0, 0.5, 10.25, 4.5),
         QPainter::CompositionMode_Plus, false, false},
        {"doppelt, Ring", QTransform::fromScale(2, 2), QPainter::CompositionMode_SourceOver, true,
         true},
        {"plus, Ring über den Rand", QTransform::fromTranslate(-0.2, 0.3),
         QPainter::CompositionMode_Plus, true, true},
    };
    for (const DirektFall& f : faelle) {
        SCOPED_TRACE(f.name);
        bool gezeichnet = false;
        const QImage direkt = direkteLinie(f, true, &gezeichnet);
        ASSERT_TRUE(gezeichnet);
        EXPECT_EQ(direkt, direkteLinie(f, false));
        // The coverage buffer is left clear: the same line again gives the same pixels.
        EXPECT_EQ(direkteLinie(f, true), direkt);
    }
}

// Where a layer would not line up with the target's pixels or the painter changes what
// its pixels get, nothing is drawn and the caller draws through a layer.
TEST(EbeneLinien, DirektNurWoDiePixelStimmen) {
    QImage bild(QSize(40, 30), QImage::Format_ARGB32_Premultiplied);
    bild.fill(Qt::transparent);
    const QPolygonF linie{QPointF(2, 2), QPointF(38, 28)};
    const QGradientStops stopps{{0, Qt::white}, {1, Qt::white}};
    const std::function<void(QPainter&)> faelle[] = {
        [](QPainter& p) { p.setOpacity(0.5); },
        [](QPainter& p) { p.setClipRect(QRect(0, 0, 20, 20)); },
        [](QPainter& p) { p.scale(2, 1); },
        [](QPainter& p) { p.rotate(10); },
        [](QPainter& p) { p.setCompositionMode(QPainter::CompositionMode_Source); },
    };
    for (std::size_t i = 0; i < std::size(faelle); ++i) {
        SCOPED_TRACE(i);
        QPainter p(&bild);
        faelle[i](p);
        EXPECT_FALSE(Ebene::linieDirekt(p, linie, 2, false, 0, 40, stopps));
    }
    EXPECT_EQ(bild, [] {
        QImage leer(QSize(40, 30), QImage::Format_ARGB32_Premultiplied);
        leer.fill(Qt::transparent);
        return leer;
    }());
}
