/*
 * Builds the dark colour set, installs it application-wide together with its style, and offers two
 * colour calculations. Contrast is measured by undoing the sRGB curve for each channel, weighting
 * the results into a luminance and comparing two of those. Blending works directly on the encoded
 * channels instead, and nothing here keeps state between calls.
 */
#include "Vokami/Malen/Palette.h"

#include <QApplication>

#include <cmath>

namespace Palette {

namespace {

// Takes a channel in 0…1; the straight piece near black replaces the power curve, which is used
// above 0.04045.
double linear(double kanal) {
    return kanal <= 0.04045 ? kanal / 12.92 : std::pow((kanal + 0.055) / 1.055, 2.4);
}

double leuchtdichte(const QColor& c) {
    return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
}

} // namespace

QPalette dunkel() {
    const QColor fenster(30, 31, 36), grund(22, 23, 28), knopf(48, 50, 57);
    // The selection is the accent darkened until white text on it keeps 4.5:1.
    const QColor text(236, 236, 240), aus(128, 130, 138), auswahl(20, 110, 210);
    QPalette p;
    // Active and Inactive get identical colours, so a window looks the same when it loses focus;
    // only Disabled deviates.
    for (const auto gruppe : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        const bool ab = gruppe == QPalette::Disabled;
        p.setColor(gruppe, QPalette::Window, fenster);
        p.setColor(gruppe, QPalette::WindowText, ab ? aus : text);
        p.setColor(gruppe, QPalette::Base, ab ? fenster : grund);
        p.setColor(gruppe, QPalette::AlternateBase, QColor(38, 40, 46));
        p.setColor(gruppe, QPalette::Text, ab ? aus : text);
        p.setColor(gruppe, QPalette::PlaceholderText, aus);
        p.setColor(gruppe, QPalette::Button, knopf);
        p.setColor(gruppe, QPalette::ButtonText, ab ? aus : text);
        p.setColor(gruppe, QPalette::BrightText, Qt::white);
        p.setColor(gruppe, QPalette::Highlight, ab ? QColor(70, 72, 80) : auswahl);
        p.setColor(gruppe, QPalette::HighlightedText, Qt::white);
        p.setColor(gruppe, QPalette::ToolTipBase, knopf);
        p.setColor(gruppe, QPalette::ToolTipText, text);
        p.setColor(gruppe, QPalette::Link, QColor(110, 180, 255));
        p.setColor(gruppe, QPalette::LinkVisited, QColor(170, 140, 255));
        p.setColor(gruppe, QPalette::Light, QColor(70, 72, 80));
        p.setColor(gruppe, QPalette::Midlight, QColor(58, 60, 68));
        p.setColor(gruppe, QPalette::Mid, QColor(40, 42, 48));
        p.setColor(gruppe, QPalette::Dark, QColor(16, 17, 20));
        p.setColor(gruppe, QPalette::Shadow, Qt::black);
    }
    return p;
}

void wendeAn() {
    // Fusion paints its controls from the palette, while native styles may ignore parts of it.
    QApplication::setStyle(QStringLiteral("Fusion"));
    QApplication::setPalette(dunkel());
}

double kontrast(const QColor& a, const QColor& b) {
    const double la = leuchtdichte(a), lb = leuchtdichte(b);
    // Ordering by luminance makes the arguments interchangeable, and 0.05 keeps the divisor above
    // zero: white on the selection blue gives about 1.05 / 0.21 = 5.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor ueber(const QColor& oben, const QColor& unten) {
    const double a = oben.alphaF();
    const auto mische = [a](double o, double u) { return o * a + u * (1 - a); };
    // Without an alpha argument the result is opaque; white at alpha 0.5 over black gives 0.5 per
    // channel.
    return QColor::fromRgbF(float(mische(oben.redF(), unten.redF())),
                            float(mische(oben.greenF(), unten.greenF())),
                            float(mische(oben.blueF(), unten.blueF())));
}

} // namespace Palette
