#pragma once

#include <QImage>
#include <QString>

// Compares a rendered picture with its approved reference image in Tests/Referenzen.
// Pixels differ when any channel (premultiplied ARGB) differs by more than the tolerance;
// the picture passes when at most the allowed share of pixels differ. On failure the
// rendered picture and a diff image (differing pixels in red over a dimmed copy) are
// written next to the test's working directory, under "bildvergleich/".
// With VOKAMI_REFERENZEN_SCHREIBEN=1 a picture that fails (or has no reference) is written
// as its reference instead and the comparison still fails, since nothing was compared; one
// that passes keeps its approved file. Approve a picture only after looking at it, then run
// again without the variable.
namespace BildVergleich {

struct Toleranz {
    int kanal = 8;
    double anteil = 0.001;
};

struct Ergebnis {
    bool gleich = false;
    QString meldung;
};

Ergebnis pruefe(const QImage& bild, const QString& name, Toleranz toleranz = {});
// The same against references in another folder, writing failures to ausgabe.
Ergebnis pruefe(const QImage& bild, const QString& name, Toleranz toleranz,
                const QString& referenzen, const QString& ausgabe);

// The folder of the approved references.
QString referenzOrdner();

} // namespace BildVergleich
