/*
 * Compares a picture pixel by pixel with a stored PNG and decides by the share of pixels that
 * differ. The short pruefe() fills in the default folders and calls the long one, which does the
 * work. A missing reference, a different size and too many differing pixels each end in one of two
 * ways: schreibe() replaces the reference when writing is switched on, otherwise the picture is
 * saved for inspection. Both ways return a failure.
 */
#include "BildVergleich.h"

#include <QDir>
#include <QFileInfo>

#include <cstdlib>

namespace BildVergleich {

QString referenzOrdner() {
    return QStringLiteral(VOKAMI_REFERENZORDNER);
}

Ergebnis pruefe(const QImage& bild, const QString& name, Toleranz toleranz) {
    return pruefe(bild, name, toleranz, referenzOrdner(),
                  QDir::current().filePath(QStringLiteral("bildvergleich")));
}

namespace {

// Writes the picture as the approved reference; never a pass, as the new reference was
// compared with nothing.
Ergebnis schreibe(const QImage& bild, const QString& referenzen, const QString& referenzPfad,
                  const QString& grund) {
    QDir().mkpath(referenzen);
    // save() does not create folders, hence the mkpath() before it.
    if (!bild.save(referenzPfad)) return {false, "cannot write " + referenzPfad};
    return {false, "written, not compared (" + grund + "): " + referenzPfad};
}

} // namespace

Ergebnis pruefe(const QImage& bildRoh, const QString& name, Toleranz toleranz,
                const QString& referenzen, const QString& ausgabeOrdner) {
    // Both pictures get the same 32-bit format, so the loop below can read their rows as QRgb and
    // compare channel by channel.
    const QImage bild = bildRoh.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QString referenzPfad = referenzen + u'/' + name + QStringLiteral(".png");
    // Approving rewrites only the pictures that fail: one within the tolerance keeps its
    // approved file, so a run over a whole suite changes only what changed.
    const bool schreiben =
        qEnvironmentVariable("VOKAMI_REFERENZEN_SCHREIBEN") == QStringLiteral("1");
    const QImage referenz =
        QImage(referenzPfad).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QDir ausgabe(ausgabeOrdner);
    const auto sichere = [&] {
        ausgabe.mkpath(QStringLiteral("."));
        bild.save(ausgabe.filePath(name + QStringLiteral(".ist.png")));
    };
    // A file that is absent or cannot be decoded loads as a null image, and converting that leaves
    // it null, so both cases end here.
    if (referenz.isNull()) {
        if (schreiben) return schreibe(bild, referenzen, referenzPfad, QStringLiteral("new"));
        sichere();
        return {false, "no reference image " + referenzPfad};
    }
    // The sizes must match before the pixel loop, which uses the coordinates of bild to index the
    // rows of both pictures.
    if (referenz.size() != bild.size()) {
        const QString groesse = QStringLiteral("size %1x%2, reference %3x%4")
                                    .arg(bild.width())
                                    .arg(bild.height())
                                    .arg(referenz.width())
                                    .arg(referenz.height());
        if (schreiben) return schreibe(bild, referenzen, referenzPfad, groesse);
        sichere();
        return {false, groesse};
    }
    QImage diff(bild.size(), QImage::Format_ARGB32_Premultiplied);
    qint64 abweichend = 0;
    int groessteAbweichung = 0;
    for (int y = 0; y < bild.height(); ++y) {
        const auto* a = reinterpret_cast<const QRgb*>(bild.constScanLine(y));
        const auto* b = reinterpret_cast<const QRgb*>(referenz.constScanLine(y));
        auto* d = reinterpret_cast<QRgb*>(diff.scanLine(y));
        for (int x = 0; x < bild.width(); ++x) {
            // The worst channel decides, not the sum. For (200, 100, 50, 255) against (203, 90,
            // 50, 255) the differences are 3, 10, 0 and 0, so abw is 10 and the pixel counts as
            // differing at the default tolerance of 8; a difference of exactly 8 would not.
            const int abw = std::max(
                {std::abs(qRed(a[x]) - qRed(b[x])), std::abs(qGreen(a[x]) - qGreen(b[x])),
                 std::abs(qBlue(a[x]) - qBlue(b[x])), std::abs(qAlpha(a[x]) - qAlpha(b[x]))});
            // Taken before the tolerance check, so the message reports the largest difference of
            // the whole picture.
            groessteAbweichung = std::max(groessteAbweichung, abw);
            if (abw > toleranz.kanal) {
                ++abweichend;
                d[x] = qRgba(255, 0, 0, 255);
            } else {
                // A third of the grey value stays within 0 to 85, dark enough for the red pixels
                // to stand out.
                const int grau = qGray(b[x]) / 3;
                d[x] = qRgba(grau, grau, grau, 255);
            }
        }
    }
    // The product is computed in 64 bits so that large pictures do not overflow an int. With the
    // default share of 0.001, a 100 x 100 picture passes with 10 differing pixels (0.001) and
    // fails with 11 (0.0011).
    const double anteil = double(abweichend) / double(qint64(bild.width()) * bild.height());
    if (anteil <= toleranz.anteil) return {true, {}};
    const QString abweichung = QStringLiteral("%1 of the pixels differ (allowed %2, largest "
                                              "channel difference %3)")
                                   .arg(anteil)
                                   .arg(toleranz.anteil)
                                   .arg(groessteAbweichung);
    if (schreiben) return schreibe(bild, referenzen, referenzPfad, abweichung);
    sichere();
    diff.save(ausgabe.filePath(name + QStringLiteral(".diff.png")));
    return {false, abweichung + QStringLiteral("; see ") + ausgabe.absolutePath()};
}

} // namespace BildVergleich
