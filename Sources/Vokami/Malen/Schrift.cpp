#include "Vokami/Malen/Schrift.h"

#include <QStringList>

#include <cmath>

namespace Schrift {

QFont system(double pixel, Gewicht gewicht) {
    QFont f;
    f.setFamilies(
        QStringList{QStringLiteral("DejaVu Sans"), QStringLiteral("WenQuanYi Micro Hei")});
    f.setPixelSize(std::max(1, int(std::lround(pixel))));
    // The pinned packages hold a regular and a bold face only: medium maps to regular and
    // semibold to bold, so no machine picks a different face or synthesises one.
    f.setWeight(gewicht == Gewicht::halbfett || gewicht == Gewicht::fett ? QFont::Bold
                                                                         : QFont::Normal);
    f.setStyleStrategy(QFont::PreferAntialias);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

} // namespace Schrift
