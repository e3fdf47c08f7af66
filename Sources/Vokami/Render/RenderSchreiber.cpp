/*
 * Paints a surface into an image and puts that image on disk as PNG. Both painting routes meet in
 * male, since widget only prepares the widget and then draws it through male. A canvas that cannot
 * be made travels on as a null image and becomes an error reason in schreibe, so callers need no
 * check in between.
 */
#include "Vokami/Render/RenderSchreiber.h"

#include "VokamiCore/Grundlagen/DateiLog.h"

#include <QCoreApplication>
#include <QImageWriter>
#include <QPainter>
#include <QTextStream>
#include <QWidget>

#include <cmath>

namespace RenderSchreiber {

namespace {
constexpr double massstab = 2.0;
} // namespace

QImage male(QSizeF punkte, const Maler& maler) {
    // Rounded up so that no part of a point is cut off: 100.3 points become 200.6 and then 201
    // pixels.
    const QSize pixel(int(std::ceil(punkte.width() * massstab)),
                      int(std::ceil(punkte.height() * massstab)));
    if (pixel.isEmpty()) return {};
    QImage bild(pixel, QImage::Format_ARGB32_Premultiplied);
    if (bild.isNull()) return {};
    // Has to be set before the painter is opened; from then on the callback draws in points and Qt
    // scales to pixels.
    bild.setDevicePixelRatio(massstab);
    bild.fill(Qt::transparent);
    QPainter p(&bild);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    maler(p);
    return bild;
}

QImage widget(QWidget& w, QSizeF leinwand, const Maler& hintergrund) {
    // Must precede show(), or a window would appear on a real display.
    w.setAttribute(Qt::WA_DontShowOnScreen);
    w.show();
    w.adjustSize();
    // Lets queued layout requests settle before the picture is taken.
    QCoreApplication::processEvents();
    const QSizeF eigen(w.size());
    const QSizeF groesse = leinwand.isEmpty() ? eigen : leinwand;
    return male(groesse, [&](QPainter& p) {
        if (hintergrund) hintergrund(p);
        p.save();
        // A 300 point widget in a 400 point canvas starts at 50. A widget larger than the canvas
        // gets a negative offset and is cut equally on both sides.
        p.translate((groesse.width() - eigen.width()) / 2, (groesse.height() - eigen.height()) / 2);
        // DrawChildren without DrawWindowBackground leaves out the widget's own window background,
        // so the painted backdrop stays visible behind it.
        w.render(&p, QPoint(), QRegion(), QWidget::DrawChildren);
        p.restore();
    });
}

std::optional<QString> schreibe(const QImage& bild, const QString& pfad) {
    if (pfad.isEmpty()) return QStringLiteral("leerer Pfad");
    if (bild.isNull()) return QStringLiteral("kein Bild");
    // The format is fixed, so the file is a PNG whatever suffix the path has.
    QImageWriter schreiber(pfad, "png");
    if (!schreiber.write(bild)) return schreiber.errorString();
    return std::nullopt;
}

bool schreibeUndMelde(const QImage& bild, const QString& pfad, const QString& erfolg) {
    if (const auto grund = schreibe(bild, pfad)) {
        meldeFehler(pfad, *grund);
        return false;
    }
    log().schreibe(erfolg + pfad);
    return true;
}

void meldeFehler(const QString& pfad, const QString& grund) {
    const QString zeile =
        QStringLiteral("FEHLER: Rendern fehlgeschlagen: ") + pfad + QStringLiteral(": ") + grund;
    log().schreibe(zeile);
    QTextStream(stderr) << zeile << '\n';
}

} // namespace RenderSchreiber
