#pragma once

#include <QColor>
#include <QGradientStops>
#include <QList>
#include <QPointF>

#include <cstdint>
#include <span>
#include <vector>

class QImage;
class QPainter;
class QPainterPath;

// Draws anti-aliased discs and round-capped, round-joined polylines straight into the
// pixels of the image a painter paints on: the picture the painter's own fill and stroke
// give (each pixel's covered area, blended as the raster engine blends), without building
// outlines and flattening curves for every shape. Usable only where that picture is
// reachable (an unshared ARGB32 premultiplied image, a scaling and moving transform, no
// clip, full opacity, source-over or plus); otherwise gueltig() is false and the caller
// draws through the painter.
class Direktmaler {
public:
    explicit Direktmaler(QPainter& p);

    // The image p paints on where its pixels can be written straight: an unshared ARGB32
    // premultiplied image of pixel ratio 1 on the raster engine, no clip, source-over or
    // plus, a transform that only scales and moves. Else nullptr.
    static QImage* zielbild(const QPainter& p);

    bool gueltig() const { return bild_ != nullptr; }

    // A disc of one colour.
    void scheibe(QPointF mitte, double radius, const QColor& farbe);

    // A polyline of the given width, coloured by a horizontal gradient that runs from
    // x = von to x = bis (canvas coordinates; beyond them the end stops hold). A straight
    // line is the painter's picture; at a join the larger of the two pieces' shares stands
    // for their union, short of it by up to a quarter inside a sharp bend: good enough
    // where a blur follows, not for crisp joins.
    void linie(const QList<QPointF>& punkte, double breite, const QGradientStops& stopps,
               double von, double bis, bool geschlossen = false);

    // A disc filled with a radial gradient from its centre (0) to its rim (1).
    void kreisVerlauf(QPointF mitte, double radius, const QGradientStops& stopps);

    // The same polyline as linie, with the painter's picture of its joins too: the area its
    // stroke outline covers in each pixel. False, with nothing drawn, where that picture is
    // out of its reach (see Strichflaeche::decke).
    bool strich(const QList<QPointF>& punkte, double breite, const QGradientStops& stopps,
                double von, double bis, bool geschlossen = false);

    // A polyline a device pixel wide or less, as the painter draws such lines (see
    // Haarlinie), at the share of full strength its width is of a pixel, coloured as linie.
    void haarlinie(const QList<QPointF>& punkte, double breite, const QGradientStops& stopps,
                   double von, double bis, bool geschlossen = false);

    // A closed polygon through umriss, filled by the nonzero rule with a linear gradient from
    // von (0) to bis (1) (canvas coordinates; beyond them the end stops hold): the painter's
    // picture of a path of straight lines with that brush. False, with nothing drawn, where
    // the area is too large.
    bool flaeche(const QList<QPointF>& umriss, QPointF von, QPointF bis,
                 const QGradientStops& stopps);
    // The same for a shape of lines and cubic curves (each subpath closed), such as a stroke
    // outline: its curves are followed to a fiftieth of a pixel.
    bool flaeche(const QPainterPath& form, QPointF von, QPointF bis, const QGradientStops& stopps);

private:
    // Fills the polygons through p (device pixels; polygon k ends before enden[k]).
    bool fuelle(std::span<const QPointF> p, std::span<const std::size_t> enden, QPointF von,
                QPointF bis, const QGradientStops& stopps);

    // The lane gradient's colour of device columns x0 … x1 (at x − x0), running from canvas
    // x = von to x = bis.
    const std::vector<std::uint32_t>& spaltenFarben(const QGradientStops& stopps, double von,
                                                    double bis, int x0, int x1) const;

    QImage* bild_ = nullptr;
    double massstab_ = 1, dx_ = 0, dy_ = 0; // device = canvas·massstab + (dx, dy)
    bool plus_ = false;
};
