/*
 * Converts between hex codes and QColor: farbe strips and checks the text before building a number
 * from it, and hex rounds each channel back to a byte.
 */
#include "Vokami/Overlays/Gemeinsam/HexFarbe.h"

#include "VokamiCore/Grundlagen/Hex.h"
#include "VokamiCore/Grundlagen/Leerraum.h"

#include <algorithm>
#include <cmath>

namespace HexFarbe {

QColor ersatzFarbe() {
    return QColor::fromRgbF(0.31f, 0.71f, 1.0f, 1.0f);
}

QColor farbe(const QString& code) {
    const QString getrimmt = Leerraum::ohneRandBlanks(code);
    QStringView ziffern(getrimmt);
    if (ziffern.startsWith(u'#')) ziffern = ziffern.mid(1);
    if (ziffern.size() != 6) return ersatzFarbe();
    int wert = 0;
    for (const QChar c : ziffern) {
        const int ziffer = Hex::ziffer(c);
        if (ziffer < 0) return ersatzFarbe();
        wert = wert * 16 + ziffer;
    }
    // Red sits in the top byte: "1A2B3C" splits into 26, 43 and 60.
    return QColor::fromRgb((wert >> 16) & 0xFF, (wert >> 8) & 0xFF, wert & 0xFF);
}

QString hex(const QColor& farbe) {
    const QColor c = farbe.isValid() ? farbe.toRgb() : QColor(Qt::white);
    const auto teil = [](float x) {
        // Rounds to the nearest byte: the fallback's red 0.31 gives 79.05, so 79, written 4F.
        return int(std::clamp(std::lround(double(x) * 255.0), 0L, 255L));
    };
    return QString::asprintf("#%02X%02X%02X", teil(c.redF()), teil(c.greenF()), teil(c.blueF()));
}

} // namespace HexFarbe
