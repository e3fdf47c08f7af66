#include "Vokami/Overlays/Gemeinsam/HexFarbe.h"

#include <algorithm>
#include <cmath>

namespace HexFarbe {
namespace {

bool istLeerraum(QChar c) {
    return c == QLatin1Char('\t') || c.category() == QChar::Separator_Space;
}

int hexWert(QChar c) {
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9') return u - u'0';
    if (u >= u'a' && u <= u'f') return u - u'a' + 10;
    if (u >= u'A' && u <= u'F') return u - u'A' + 10;
    return -1;
}

} // namespace

QColor ersatzFarbe() {
    return QColor::fromRgbF(0.31f, 0.71f, 1.0f, 1.0f);
}

QColor farbe(const QString& code) {
    qsizetype anfang = 0;
    qsizetype ende = code.size();
    while (anfang < ende && istLeerraum(code.at(anfang)))
        ++anfang;
    while (ende > anfang && istLeerraum(code.at(ende - 1)))
        --ende;
    if (anfang < ende && code.at(anfang) == QLatin1Char('#')) ++anfang;
    if (ende - anfang != 6) return ersatzFarbe();
    int wert = 0;
    for (qsizetype i = anfang; i < ende; ++i) {
        const int ziffer = hexWert(code.at(i));
        if (ziffer < 0) return ersatzFarbe();
        wert = wert * 16 + ziffer;
    }
    return QColor::fromRgb((wert >> 16) & 0xFF, (wert >> 8) & 0xFF, wert & 0xFF);
}

QString hex(const QColor& farbe) {
    const QColor c = farbe.isValid() ? farbe.toRgb() : QColor(Qt::white);
    const auto teil = [](float x) {
        return int(std::clamp(std::lround(double(x) * 255.0), 0L, 255L));
    };
    return QString::asprintf("#%02X%02X%02X", teil(c.redF()), teil(c.greenF()), teil(c.blueF()));
}

} // namespace HexFarbe
