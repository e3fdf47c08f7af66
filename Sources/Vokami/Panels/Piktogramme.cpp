#include "Vokami/Panels/Piktogramme.h"

#include <QImage>
#include <QPainter>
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

bool male(QPainter& p, const QString& symbol, const QRectF& feld, const QColor& farbe) {
    const QString pfad = datei(symbol);
    if (pfad.isEmpty()) return false;
    QSvgRenderer svg(pfad);
    if (!svg.isValid()) return false;
    // Rendered on the target's pixel grid, then coloured through its coverage: the files
    // draw in currentColor.
    const QTransform t = p.deviceTransform();
    const double massstab = std::max(1.0, std::sqrt(std::abs(t.determinant())));
    const QSize pixel(std::max(1, int(std::ceil(feld.width() * massstab))),
                      std::max(1, int(std::ceil(feld.height() * massstab))));
    QImage bild(pixel, QImage::Format_ARGB32_Premultiplied);
    bild.fill(Qt::transparent);
    {
        QPainter q(&bild);
        q.setRenderHint(QPainter::Antialiasing);
        svg.render(&q, QRectF(QPointF(0, 0), QSizeF(pixel)));
        q.setCompositionMode(QPainter::CompositionMode_SourceIn);
        q.fillRect(bild.rect(), farbe);
    }
    p.save();
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(feld, bild);
    p.restore();
    return true;
}

} // namespace Piktogramme
