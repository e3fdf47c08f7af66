#pragma once

#include <QImage>
#include <QRect>
#include <QTransform>
#include <QVariantList>

#include <functional>
#include <vector>

class QPainter;
class QRectF;

// A part of a frame that stays the same from frame to frame (a shadow under a still body,
// a glass plate, a badge): drawn once into an image on the target's device pixel grid and
// copied 1:1 on later frames: the picture direct drawing gives, up to the rounding of the
// one extra blend (a unit in a channel at a few edge pixels). It is drawn
// afresh whenever its key (the inputs it depends on), the device pixels it covers or the
// painter's transform (up to whole-pixel moves) change. Owned by whoever paints the
// frames; one stored image per instance.
class Zwischenbild {
public:
    using Schluessel = QVariantList;

    // Draws what zeichne draws inside bereich (canvas coordinates) onto ziel, as if zeichne
    // drew onto ziel itself over a clear area. Where the image cannot stand in for direct
    // drawing (opacity below 1, a clip, another composition mode) zeichne draws directly.
    // With deckkraft below 1 the part shows at that opacity, as if zeichne drew through a
    // painter of that opacity: a part that only fades (a glow swelling with a morph) keeps
    // one image for every strength.
    void male(QPainter& ziel, const QRectF& bereich, const Schluessel& schluessel,
              const std::function<void(QPainter&)>& zeichne, double deckkraft = 1.0);

    // How often the image was drawn afresh.
    int erneuerungen() const { return erneuerungen_; }

private:
    void findeTeile();

    QImage bild_;
    // The image's parts that hold anything (a rim leaves its inside clear): only they are
    // copied.
    std::vector<QRect> teile_;
    QTransform lage_;
    Schluessel schluessel_;
    int erneuerungen_ = 0;
};
