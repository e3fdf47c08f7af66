#pragma once

#include "Vokami/Malen/Raster/Scheibe.h"

#include <QGradient>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRectF>
#include <QVariantList>

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

// A transparent offscreen layer over a rectangle of the canvas (like a drawing layer of a
// canvas): painted in canvas coordinates, optionally blurred and masked, then composited
// onto the target as one image. A layer that is only going to be blurred may be kept at a
// lower resolution (aufloesung < 1): the blur hides the difference and costs far less.
class Ebene {
public:
    // The layer covers at least bereich of the target's canvas; at full resolution its
    // pixels line up with the target's device pixels, so compositing copies them 1:1.
    Ebene(const QPainter& ziel, const QRectF& bereich, double aufloesung = 1.0);
    ~Ebene();
    Ebene(const Ebene&) = delete;
    Ebene& operator=(const Ebene&) = delete;

    // A painter in canvas coordinates, antialiased; valid until blur, mask or setzeAuf.
    QPainter& maler();

    // Gaussian-like blur with the given radius in canvas points (taken as the deviation).
    void weichzeichne(double radius);

    // Multiplies every pixel by the opacity of an axis-aligned linear gradient that runs
    // from canvas coordinate von to bis along the axis (beyond them the end stops hold).
    // Only the rows or columns it changes are touched.
    void maskiere(Qt::Orientation achse, double von, double bis, const QGradientStops& stopps);

    // Draws an anti-aliased polyline in white as the union of round-capped segments (so
    // with round caps and joins), over what the layer holds. For dense polylines this is
    // far cheaper than stroking a path; colour it afterwards with faerbe().
    void linie(const QPolygonF& punkte, double breite, bool geschlossen = false);

    // A disc of radius r (canvas points) around mitte over what the layer holds (source
    // over), or added to it (plus), at an opacity.
    void scheibe(QPointF mitte, double r, const Scheibe::Farben& farben, bool plus = false,
                 double deckkraft = 1.0);

    // Draws the polyline as linie() in a fresh layer over the line's own box, coloured by
    // faerbe(von, bis, stopps) and put on with setzeAuf() in the target's composition mode
    // would, straight into the target's pixels: where the target is an image that
    // Scheibe::direkt draws on, at full opacity and scaled alike both ways. Says whether it
    // drew; elsewhere it draws nothing. Spares the layer's clearing, colouring and copying.
    static bool linieDirekt(QPainter& ziel, const QPolygonF& punkte, double breite,
                            bool geschlossen, double von, double bis, const QGradientStops& stopps);

    // Colours a layer drawn in white with one colour (its opacity included).
    void faerbe(const QColor& farbe);

    // Keeps the layer only inside the shape (anti-aliased), like clipping to it.
    void beschneide(const QPainterPath& form);

    // The shape's coverage of a layer's pixels, kept from frame to frame by its owner.
    struct Maske {
        QImage deckung;
        QRectF bereich;
        double massstab = 0;
        QVariantList schluessel;
        // Per row, the runs of pixels the shape does not fully cover (first, last column),
        // row after row from ersterLauf[y] to ersterLauf[y + 1]: inside a shape most pixels
        // keep what they are, and only these are touched.
        std::vector<std::pair<int, int>> laeufe;
        std::vector<int> ersterLauf;
    };
    // The same as beschneide(form), with the coverage taken from maske while the layer's
    // place and the key (what the shape depends on) stay the same, else made afresh there.
    void beschneide(const QPainterPath& form, Maske& maske, const QVariantList& schluessel);

    // Colours a layer drawn in white: each pixel becomes the colour of a horizontal gradient
    // (from x = von to x = bis) at its column, with the pixel's coverage. The same as
    // drawing with that gradient as brush wherever shapes do not overlap, at a fraction of
    // the cost of a gradient-filled stroke.
    void faerbe(double von, double bis, const QGradientStops& stopps);

    // Composites the layer onto the target (in the target's canvas coordinates).
    void setzeAuf(QPainter& ziel,
                  QPainter::CompositionMode modus = QPainter::CompositionMode_SourceOver,
                  double deckkraft = 1.0);

    const QImage& bild();

    // Device pixels per canvas point of a painter (its scale and the device's pixel ratio).
    static double pixelProPunkt(const QPainter& p);

    // The resolution a layer blurred by this radius needs on that target: low for wide blurs.
    static double aufloesungFuerUnschaerfe(const QPainter& ziel, double radius);

private:
    // Where a layer over bereich of the target lies, and its size in pixels.
    struct Lage {
        QRectF bereich;
        double massstab;
        QSize groesse;
        std::optional<QPoint> ecke; // its top left device pixel, where it lines up with them
    };
    static Lage lage(const QPainter& ziel, const QRectF& bereich, double aufloesung);

    void beende();
    // Grows the occupied pixels by a blur's reach.
    void wachse(int pixel);

    QRectF bereich_;
    double massstab_; // image pixels per canvas point
    QImage bild_;
    // The image pixels that may be other than clear; the rest is clear and is skipped.
    QRect belegt_;
    // While only lines have drawn: per row, the blocks of 16 pixels they touched (as
    // LinienDeckung marks them); colouring visits only those.
    bool nurLinien_ = true;
    std::vector<std::uint64_t> linienBloecke_;
    std::unique_ptr<QPainter> maler_;
};
