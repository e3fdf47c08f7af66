#include "Vokami/Panels/Piktogramme.h"

#include <QHash>
#include <QIcon>
#include <QImage>
#include <QMutex>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

#include <cmath>
#include <utility>

namespace Piktogramme {

namespace {

// Symbol name → file of the icon set: regular weight for outlines, fill for ".fill".
constexpr std::pair<const char*, const char*> tabelle[] = {
    {"questionmark.circle", "regular/question.svg"},
    {"book", "regular/book-open.svg"},
    {"text.bubble", "regular/chat-text.svg"},
    {"clock", "regular/clock.svg"},
    {"flame.fill", "fill/flame-fill.svg"},
    {"mic.circle.fill", "fill/microphone-fill.svg"},
    // The demo film's symbols; the settings sidebar shares some of them.
    {"bolt.fill", "fill/lightning-fill.svg"},
    {"plugs.connected", "regular/plugs-connected.svg"},
    {"checkmark.circle.fill", "fill/check-circle-fill.svg"},
    {"puzzlepiece.extension", "regular/puzzle-piece.svg"},
    {"gearshape", "regular/gear-six.svg"},
    {"keyboard", "regular/keyboard.svg"},
    {"mic", "regular/microphone.svg"},
    {"bolt.circle", "regular/lightning.svg"},
    {"waveform.circle", "regular/waveform.svg"},
    {"slider.horizontal.3", "regular/sliders-horizontal.svg"},
    // The settings window's sidebar.
    {"globe", "regular/globe.svg"},
    {"text.alignleft", "regular/text-align-left.svg"},
    {"character.book.closed", "regular/book-bookmark.svg"},
    {"text.badge.plus", "regular/plus-square.svg"},
    {"folder.badge.gearshape", "regular/folder.svg"},
    {"person.crop.circle", "regular/user-circle.svg"},
    {"arrow.triangle.2.circlepath", "regular/arrows-clockwise.svg"},
    // The floating panels and the manual.
    {"trash", "regular/trash.svg"},
    {"folder", "regular/folder.svg"},
    {"folder.open", "regular/folder-open.svg"},
    {"plus.circle", "regular/plus-circle.svg"},
    {"minus.circle", "regular/minus-circle.svg"},
    {"xmark", "regular/x.svg"},
    {"text.badge.checkmark", "regular/check-circle.svg"},
    {"arrow.uturn.backward", "regular/arrow-u-up-left.svg"},
    {"doc.on.doc", "regular/copy.svg"},
    {"text.cursor", "regular/cursor-text.svg"},
    {"plus.circle.fill", "fill/plus-circle-fill.svg"},
    {"questionmark.circle.fill", "fill/question-fill.svg"},
    {"arrowshape.turn.up.left", "regular/arrow-bend-up-left.svg"},
    {"bolt", "regular/lightning.svg"},
    {"cross.case", "regular/first-aid-kit.svg"},
    {"lightbulb", "regular/lightbulb.svg"},
    {"pencil.and.outline", "regular/pencil-simple-line.svg"},
    {"sparkles", "regular/sparkle.svg"},
    {"wand.and.stars", "regular/magic-wand.svg"},
};

} // namespace

QString datei(const QString& symbol) {
    for (const auto& [name, pfad] : tabelle)
        if (symbol == QLatin1String(name))
            return QStringLiteral(":/piktogramme/") + QLatin1String(pfad);
    return {};
}

namespace {

// The symbol in one colour on a transparent image of that many pixels, or a null image.
// The files draw in currentColor: rendered, then coloured through their coverage.
QImage zeichne(const QString& symbol, QSize pixel, const QColor& farbe) {
    const QString pfad = datei(symbol);
    if (pfad.isEmpty()) return {};
    QSvgRenderer svg(pfad);
    if (!svg.isValid()) return {};
    QImage bild(pixel, QImage::Format_ARGB32_Premultiplied);
    bild.fill(Qt::transparent);
    QPainter q(&bild);
    q.setRenderHint(QPainter::Antialiasing);
    svg.render(&q, QRectF(QPointF(0, 0), QSizeF(pixel)));
    q.setCompositionMode(QPainter::CompositionMode_SourceIn);
    q.fillRect(bild.rect(), farbe);
    return bild;
}

// The same, kept: a panel paints its symbols in every frame, and reading and rendering a
// file costs more than the rest of its card. Few symbols, sizes and colours are in use; a
// panel may paint on any thread.
QImage bild(const QString& symbol, QSize pixel, const QColor& farbe) {
    static QMutex sperre;
    static QHash<QString, QImage> vorrat;
    const QString schluessel = symbol + QLatin1Char('|') + QString::number(pixel.width()) +
                               QLatin1Char('x') + QString::number(pixel.height()) +
                               QLatin1Char('|') + QString::number(quint64(farbe.rgba64()));
    {
        const QMutexLocker halter(&sperre);
        const auto gefunden = vorrat.constFind(schluessel);
        if (gefunden != vorrat.constEnd()) return *gefunden;
    }
    QImage neu = zeichne(symbol, pixel, farbe);
    const QMutexLocker halter(&sperre);
    if (vorrat.size() >= 512) vorrat.clear();
    vorrat.insert(schluessel, neu);
    return neu;
}

} // namespace

bool male(QPainter& p, const QString& symbol, const QRectF& feld, const QColor& farbe) {
    const QTransform t = p.deviceTransform();
    // Under a plain translation and scale the symbol lands on whole device pixels, drawn
    // unscaled: a line icon placed between pixels would blur.
    if (t.type() <= QTransform::TxScale) {
        const QRectF geraet = t.mapRect(feld);
        const QRect ganz(QPoint(int(std::lround(geraet.left())), int(std::lround(geraet.top()))),
                         QSize(std::max(1, int(std::lround(geraet.width()))),
                               std::max(1, int(std::lround(geraet.height())))));
        const QImage b = bild(symbol, ganz.size(), farbe);
        if (b.isNull()) return false;
        // Back into the painter's coordinates: each image pixel covers one device pixel.
        p.drawImage(t.inverted().mapRect(QRectF(ganz)), b);
        return true;
    }
    // Rotated or sheared: rendered on the target's pixel grid and drawn through the
    // transformation.
    const double massstab = std::max(1.0, std::sqrt(std::abs(t.determinant())));
    const QSize pixel(std::max(1, int(std::ceil(feld.width() * massstab))),
                      std::max(1, int(std::ceil(feld.height() * massstab))));
    const QImage b = bild(symbol, pixel, farbe);
    if (b.isNull()) return false;
    p.save();
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(feld, b);
    p.restore();
    return true;
}

QIcon icon(const QString& symbol, const QColor& farbe, int kante) {
    QIcon ergebnis;
    // Sharp at the usual device pixel ratios: each size drawn for its own pixel grid.
    for (const int faktor : {1, 2}) {
        const QImage b = bild(symbol, QSize(kante, kante) * faktor, farbe);
        if (b.isNull()) return {};
        QPixmap pixmap = QPixmap::fromImage(b);
        pixmap.setDevicePixelRatio(faktor);
        ergebnis.addPixmap(pixmap);
    }
    return ergebnis;
}

} // namespace Piktogramme
