#include "Vokami/Malen/Raster/Scheibe.h"

#include "Vokami/Malen/Raster/Pixelmathe.h"
#include "Vokami/Malen/Raster/Vektoreinheit.h"

#include <QImage>
#include <QPaintEngine>
#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace {

// Enough steps that neighbouring entries differ by at most one unit of a channel.
constexpr int verlaufStufen = 256;

// The share of a pixel a disc of radius r covers whose centre lies d from the pixel's
// centre, with the pixel taken as a disc of its own area: the same in every direction,
// unlike a straight edge through the pixel, whose error grows towards the diagonals and,
// for a dot of a pixel or less, in its total. Tabulated: the two discs' lens for small
// discs, and for larger ones the pixel disc's segment beyond the outline.
class Kreisdeckung {
public:
    static constexpr double kleinBis = 3; // pixels

    Kreisdeckung() {
        for (int i = 0; i < rStufen; ++i)
            for (int j = 0; j < dStufen; ++j)
                linsen_[std::size_t(i * dStufen + j)] = float(linse(i / teilung, j / teilung));
        for (int k = 0; k < sStufen; ++k)
            segmente_[std::size_t(k)] = float(segment(k / teilung - rho));
    }

    // The coverage by the distance (pixels) of a pixel's centre from the centre of a disc
    // of one radius: two rows of a table and the share between them.
    struct Profil {
        const float* oben;
        const float* unten;
        float zwischen; // share of unten
        float versatz;  // added to the distance in table steps
        float grenze;   // the last step that has a next one
    };

    Profil fuer(double r) const {
        if (r >= kleinBis)
            return {segmente_.data(), segmente_.data(), 0, float((rho - r) * teilung),
                    float(sStufen - 1.001)};
        const double ri = std::clamp(r * teilung, 0.0, rStufen - 1.001);
        const int i = int(ri);
        const float* zeile = &linsen_[std::size_t(i * dStufen)];
        return {zeile, zeile + dStufen, float(ri - i), 0, float(dStufen - 1.001)};
    }

    static float bei(const Profil& p, float d) {
        const float dj = std::clamp(d * float(teilung) + p.versatz, 0.0f, p.grenze);
        const int j = int(dj);
        const float fj = dj - float(j);
        const float oben = p.oben[j] + (p.oben[j + 1] - p.oben[j]) * fj;
        const float unten = p.unten[j] + (p.unten[j + 1] - p.unten[j]) * fj;
        return oben + (unten - oben) * p.zwischen;
    }

private:
    // Steps per pixel: the table is made on the first disc drawn, in a frame; between steps
    // the overlap is near enough straight.
    static constexpr double teilung = 16;
    static constexpr double rho = 0.5641895835477563; // 1/sqrt(pi): one pixel's area
    static constexpr int rStufen = int(kleinBis * teilung) + 2;
    static constexpr int dStufen = int((kleinBis + rho) * teilung) + 2;
    static constexpr int sStufen = int(2 * rho * teilung) + 2;

    static double flaeche() { return rho * rho * std::numbers::pi; }

    static double linse(double r, double d) {
        if (r <= 0 || d >= r + rho) return 0;
        if (d <= std::abs(r - rho)) return std::min(r, rho) * std::min(r, rho) / (rho * rho);
        const auto winkel = [](double x) { return std::acos(std::clamp(x, -1.0, 1.0)); };
        const double a = r * r * winkel((d * d + r * r - rho * rho) / (2 * d * r));
        const double b = rho * rho * winkel((d * d + rho * rho - r * r) / (2 * d * rho));
        const double c = 0.5 * std::sqrt(std::max(0.0, (-d + r + rho) * (d + r - rho) *
                                                           (d - r + rho) * (d + r + rho)));
        return std::clamp((a + b - c) / flaeche(), 0.0, 1.0);
    }

    // The share of the pixel disc on the inner side of a straight outline that passes s
    // from its centre (s > 0: the centre lies outside).
    static double segment(double s) {
        s = std::clamp(s, -rho, rho);
        const double jenseits = rho * rho * std::acos(s / rho) - s * std::sqrt(rho * rho - s * s);
        return std::clamp(jenseits / flaeche(), 0.0, 1.0);
    }

    std::array<float, std::size_t(rStufen* dStufen)> linsen_{};
    std::array<float, std::size_t(sStufen)> segmente_{};
};

// Four premultiplied channels added, each up to full.
inline std::uint32_t summeGesaettigt(std::uint32_t a, std::uint32_t b) {
    const std::uint32_t tief = (a & 0x7F7F7F7Fu) + (b & 0x7F7F7F7Fu);
    const std::uint32_t uebertrag = ((a & b) | ((a | b) & tief)) & 0x80808080u;
    return (tief ^ ((a ^ b) & 0x80808080u)) | ((uebertrag >> 7) * 0xFFu);
}

const Kreisdeckung& kreisdeckung() {
    static const Kreisdeckung tafel;
    return tafel;
}

} // namespace

Scheibe::Farben Scheibe::flach(const QColor& farbe) {
    return {qPremultiply(farbe.rgba())};
}

Scheibe::Farben Scheibe::radial(const QList<QColor>& farben) {
    if (farben.isEmpty()) return {0};
    if (farben.size() == 1) return flach(farben.front());
    // Interpolated premultiplied, as Qt's gradients are: a colour fades out towards a
    // clear one without turning grey.
    std::vector<std::array<double, 4>> stopps;
    for (const QColor& c : farben) {
        const double a = c.alphaF();
        stopps.push_back({c.redF() * a, c.greenF() * a, c.blueF() * a, a});
    }
    Farben tabelle(verlaufStufen);
    const double abschnitte = double(stopps.size() - 1);
    for (int i = 0; i < verlaufStufen; ++i) {
        const double t = double(i) / (verlaufStufen - 1) * abschnitte;
        const std::size_t k = std::min(std::size_t(t), stopps.size() - 2);
        const double f = t - double(k);
        std::uint32_t kanal[4];
        for (std::size_t n = 0; n < 4; ++n) {
            const double v = stopps[k][n] + (stopps[k + 1][n] - stopps[k][n]) * f;
            kanal[n] = std::uint32_t(std::clamp(v, 0.0, 1.0) * 255 + 0.5);
        }
        const std::uint32_t a = kanal[3];
        tabelle[std::size_t(i)] = qRgba(int(std::min(kanal[0], a)), int(std::min(kanal[1], a)),
                                        int(std::min(kanal[2], a)), int(a));
    }
    return tabelle;
}

// A round disc takes its coverage from the tabulated overlap; an ellipse's outline has a
// gentle curvature at the sizes drawn, so its distance stands in for the covered area
// (within a tenth of a pixel's share).
void Scheibe::ellipse(QImage& bild, QPointF mitte, double rx, double ry, const Farben& farben,
                      bool plus, double deckkraft) {
    if (!(rx > 0) || !(ry > 0) || farben.empty() || bild.isNull() || !(deckkraft > 0)) return;
    // The opacity goes into the colours, as Qt's fills take a painter's: under plus that
    // differs from less coverage where a channel runs full.
    if (deckkraft < 1) {
        const auto o = std::uint32_t(std::lround(deckkraft * 255));
        Farben gedeckt = farben;
        for (QRgb& c : gedeckt)
            c = Pixelmathe::byteMal(c, o);
        ellipse(bild, mitte, rx, ry, gedeckt, plus);
        return;
    }
    const int x0 = std::max(0, int(std::floor(mitte.x() - rx - 1)));
    const int x1 = std::min(bild.width() - 1, int(std::ceil(mitte.x() + rx + 1)));
    const int y0 = std::max(0, int(std::floor(mitte.y() - ry - 1)));
    const int y1 = std::min(bild.height() - 1, int(std::ceil(mitte.y() + ry + 1)));
    if (x0 > x1 || y0 > y1) return;
    const double kx = 1 / rx, ky = 1 / ry;
    const qsizetype schritt = bild.bytesPerLine();
    std::uint8_t* bits = bild.bits();
    const bool einfarbig = farben.size() == 1;
    const float stufen = float(farben.size() - 1);
    const auto farbeBei = [&](float r2) {
        if (einfarbig) return farben.front();
        const int i = int(std::sqrt(r2) * stufen + 0.5f);
        return farben[std::size_t(std::min(i, int(stufen)))];
    };
    // A pixel covered whole: the colour over it, or added to it.
    const auto voll = [plus](std::uint32_t& ziel, std::uint32_t farbe) {
        if (plus)
            ziel = summeGesaettigt(ziel, farbe);
        else if (farbe >> 24 == 255)
            ziel = farbe;
        else if (farbe)
            ziel = farbe + Pixelmathe::byteMal(ziel, 255 - (farbe >> 24));
    };
    // Pixels a pixel and a half inside the outline are covered whole, as far outside not
    // at all: only the ring between needs its distance.
    const double innen = std::max(0.0, 1 - 1.5 / std::min(rx, ry));
    const double aussen = 1 + 1.5 / std::min(rx, ry);
    const Kreisdeckung* kreis = rx == ry ? &kreisdeckung() : nullptr;
    const Kreisdeckung::Profil profil = kreis ? kreis->fuer(rx) : Kreisdeckung::Profil{};
    const auto innen2 = float(innen * innen), aussen2 = float(aussen * aussen);
    const auto fx = float(kx), fy = float(ky), frx = float(rx);
    const auto rand = [&](std::uint32_t& ziel, float u, float v) {
        const float r2 = u * u + v * v;
        if (r2 >= aussen2) return;
        float deckung = 1;
        if (kreis) {
            if (r2 > innen2) deckung = Kreisdeckung::bei(profil, std::sqrt(r2) * frx);
        } else if (r2 > innen2) {
            const float g = 2 * std::sqrt(u * u * fx * fx + v * v * fy * fy);
            deckung = std::clamp(0.5f - (r2 - 1) / g, 0.0f, 1.0f);
        }
        const auto c = std::uint32_t(deckung * 255 + 0.5f);
        if (c == 255)
            voll(ziel, farbeBei(r2));
        else if (c)
            Pixelmathe::mische(ziel, farbeBei(r2), c, plus);
    };
    Vektoreinheit::raeume();
    for (int y = y0; y <= y1; ++y) {
        auto* z = reinterpret_cast<std::uint32_t*>(bits + schritt * y);
        const double v = (y + 0.5 - mitte.y()) * ky;
        const double rest = aussen * aussen - v * v;
        if (rest <= 0) continue;
        // Only the columns within the outer ring's reach in this row; of them, those well
        // inside the outline are covered whole.
        const double halb = std::sqrt(rest) * rx;
        const int xa = std::max(x0, int(std::floor(mitte.x() - halb - 0.5)));
        const int xb = std::min(x1, int(std::ceil(mitte.x() + halb - 0.5)));
        int ia = xb + 1, ib = xb;
        if (innen * innen - v * v > 0) {
            const double drin = std::sqrt(innen * innen - v * v) * rx;
            ia = std::max(xa, int(std::ceil(mitte.x() - drin - 0.5)));
            ib = std::min(xb, int(std::floor(mitte.x() + drin - 0.5)));
            if (ia > ib) ia = xb + 1, ib = xb;
        }
        const auto fv = float(v), m = float(mitte.x() - 0.5);
        for (int x = xa; x < ia; ++x)
            rand(z[x], (float(x) - m) * fx, fv);
        if (einfarbig) {
            for (int x = ia; x <= ib; ++x)
                voll(z[x], farben.front());
        } else {
            const float v2 = fv * fv;
            for (int x = ia; x <= ib; ++x) {
                const float u = (float(x) - m) * fx;
                voll(z[x], farbeBei(u * u + v2));
            }
        }
        for (int x = ib + 1; x <= xb; ++x)
            rand(z[x], (float(x) - m) * fx, fv);
    }
}

bool Scheibe::kannDirekt(const QPainter& p) {
    const QPaintDevice* geraet = p.device();
    if (!p.isActive() || !geraet || geraet->devType() != QInternal::Image) return false;
    if (!p.paintEngine() || p.paintEngine()->type() != QPaintEngine::Raster) return false;
    // A shared image would be copied on writing, and the painter paint on in the old one.
    const auto* bild = static_cast<const QImage*>(geraet);
    if (bild->format() != QImage::Format_ARGB32_Premultiplied || !bild->isDetached()) return false;
    const auto modus = p.compositionMode();
    return !p.hasClipping() && p.deviceTransform().type() <= QTransform::TxScale &&
           (modus == QPainter::CompositionMode_SourceOver ||
            modus == QPainter::CompositionMode_Plus);
}

bool Scheibe::direkt(QPainter& p, QPointF mitte, double r, const Farben& farben) {
    if (!kannDirekt(p)) return false;
    auto& bild = *static_cast<QImage*>(p.device());
    const QTransform t = p.deviceTransform();
    ellipse(bild, t.map(mitte), r * std::abs(t.m11()), r * std::abs(t.m22()), farben,
            p.compositionMode() == QPainter::CompositionMode_Plus, p.opacity());
    return true;
}
