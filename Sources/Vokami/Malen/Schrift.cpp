#include "Vokami/Malen/Schrift.h"

#include <QStringList>

#include <cmath>

namespace Schrift {

namespace {

QFont schrift(const QStringList& familien, double pixel, Gewicht gewicht) {
    QFont f;
    f.setFamilies(familien);
    f.setPixelSize(std::max(1, int(std::lround(pixel))));
    // The pinned packages hold a regular and a bold face only: medium maps to regular and
    // semibold to bold, so no machine picks a different face or synthesises one.
    f.setWeight(gewicht == Gewicht::halbfett || gewicht == Gewicht::fett ? QFont::Bold
                                                                         : QFont::Normal);
    f.setStyleStrategy(QFont::PreferAntialias);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

} // namespace

QFont system(double pixel, Gewicht gewicht) {
    return schrift({QStringLiteral("DejaVu Sans"), QStringLiteral("WenQuanYi Micro Hei")}, pixel,
                   gewicht);
}

QFont mono(double pixel, Gewicht gewicht) {
    QFont f = schrift({QStringLiteral("DejaVu Sans Mono"), QStringLiteral("WenQuanYi Micro Hei")},
                      pixel, gewicht);
    f.setStyleHint(QFont::Monospace);
    return f;
}

} // namespace Schrift
