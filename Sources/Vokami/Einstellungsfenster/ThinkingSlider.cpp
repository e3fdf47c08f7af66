/*
 * Draws a title, a track with one cell per level and a pill that glides to the chosen cell.
 * zeige() records the cell being left, switches the selection and starts the animation; a timer
 * then requests repaints, and paintEvent() works out the pill's place from the current time. A
 * click goes through the same zeige() before it is reported. Geometry is computed afresh from the
 * width on each paint, so resizing needs no extra handling.
 */
#include "Vokami/Einstellungsfenster/ThinkingSlider.h"
#include "Vokami/Malen/Renderlauf.h"

#include "Vokami/Malen/Schrift.h"
#include "VokamiCore/Texte/Texte.h"

#include <QDateTime>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

ThinkingSlider::ThinkingSlider(QList<ThinkingStufe> stufen, QString auswahl, QWidget* parent)
    : QWidget(parent)
    , stufen_(std::move(stufen))
    , auswahl_(std::move(auswahl))
    , gleiten_(Kurven::Feder{0.32, 0.82}, true) {
    setFixedHeight(spurOben + spurHoehe);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    vonIndex_ = index();
    takt_.setInterval(16);
    connect(&takt_, &QTimer::timeout, this, [this] {
        // The repaint is requested even on the tick that stops the timer, so the last frame shows
        // the pill at rest.
        if (!gleiten_.laeuft(jetzt())) takt_.stop();
        update();
    });
}

double ThinkingSlider::jetzt() const {
    return double(QDateTime::currentMSecsSinceEpoch()) / 1000.0;
}

// An unknown id counts as the first level. An empty list gives 0 too, so callers must check for
// that before using the result to access stufen_.
int ThinkingSlider::index() const {
    for (int i = 0; i < stufen_.size(); ++i)
        if (stufen_[i].id == auswahl_) return i;
    return 0;
}

void ThinkingSlider::zeige(const QString& auswahl) {
    if (auswahl == auswahl_) return;
    // Must be read before auswahl_ changes, because index() looks up the current selection.
    vonIndex_ = index();
    auswahl_ = auswahl;
    // The pill starts from its place in the segment it left.
    gleiten_.springe(false);
    gleiten_.setze(true, jetzt());
    // While Renderlauf::aktiv() holds, no timer runs and the pill jumps to its target, so a single
    // paint shows the final state.
    if (!Renderlauf::aktiv())
        takt_.start();
    else
        gleiten_.springe(true);
    update();
}

// The pill's place within the track, inset by 3 px on either side of its cell. With a width of 300
// and 3 levels a cell is 100 wide, so index 1 gives x = 103 and a width of 94. A count of 0 is
// treated as 1 to avoid dividing by zero, and a very narrow cell gives width 0.
QRectF ThinkingSlider::pille(double breite, int anzahl, int index) {
    const double w = breite / double(std::max(anzahl, 1));
    return {index * w + 3.0, 2.0, std::max(w - 6.0, 0.0), 22.0};
}

void ThinkingSlider::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const int idx = index();
    const double breite = width();
    const QString titel = stufen_.isEmpty() ? QString() : Texte::text(stufen_[idx].labelKey);
    p.setPen(Qt::white);
    p.setFont(Schrift::system(11, Schrift::Gewicht::halbfett));
    p.drawText(QRectF(0, 0, breite, titelHoehe), Qt::AlignCenter, titel);

    // From here on y = 0 is the top of the track, which is what pille() and the label cells
    // expect; mouseReleaseEvent() subtracts the same offset.
    p.translate(0, spurOben);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgbF(1, 1, 1, 0.1));
    p.drawRoundedRect(QRectF(0, 0, breite, spurHoehe), spurHoehe / 2.0, spurHoehe / 2.0);

    const int n = int(stufen_.size());
    const QRectF von = pille(breite, n, vonIndex_);
    const QRectF nach = pille(breite, n, idx);
    const double t = gleiten_.wert(jetzt());
    // Blends from the old cell to the new one: going from x = 3 to x = 203, t = 0.5 puts the pill
    // at 103. Its y and height are the same in both cells and need no blending.
    const QRectF r(von.x() + (nach.x() - von.x()) * t, nach.y(),
                   std::max(von.width() + (nach.width() - von.width()) * t, 0.0), nach.height());
    if (r.width() > 0) {
        const QColor akzent = palette().color(QPalette::Highlight);
        QLinearGradient verlauf(r.topLeft(), r.topRight());
        QColor a = akzent, b = akzent;
        a.setAlphaF(0.95);
        b.setAlphaF(0.6);
        verlauf.setColorAt(0, a);
        verlauf.setColorAt(1, b);
        p.setBrush(verlauf);
        p.drawRoundedRect(r, r.height() / 2, r.height() / 2);
    }

    const double w = breite / double(std::max(n, 1));
    for (int i = 0; i < n; ++i) {
        const bool gewaehlt = i == idx;
        p.setFont(
            Schrift::system(10, gewaehlt ? Schrift::Gewicht::fett : Schrift::Gewicht::normal));
        p.setPen(gewaehlt ? QColor(Qt::white) : QColor::fromRgbF(1, 1, 1, 0.55));
        p.drawText(QRectF(i * w, 2, w, 22), Qt::AlignCenter, Texte::text(stufen_[i].labelKey));
    }
}

void ThinkingSlider::mouseReleaseEvent(QMouseEvent* ereignis) {
    // The choice is made on release and at the release position, so dragging off the cells before
    // letting go selects nothing.
    if (ereignis->button() != Qt::LeftButton || stufen_.isEmpty()) return;
    const QPointF pos = ereignis->position();
    // The cells are 22 high inside the 26-high track: 2 px bands above and below.
    const double y = pos.y() - spurOben;
    if (y < 2.0 || y >= 24.0 || pos.x() < 0 || pos.x() >= width()) return;
    const double w = double(width()) / double(stufen_.size());
    // With a width of 300 and 3 levels, x = 205 gives 2. The clamp keeps a rounding error at the
    // right edge from yielding an index past the last level.
    const int i = std::clamp(int(pos.x() / w), 0, int(stufen_.size()) - 1);
    const QString id = stufen_[i].id;
    // The selection changes before the signal goes out, so receivers meet the new state. zeige()
    // itself emits nothing, so a receiver may call it in reply without causing a loop. A click on
    // the level already chosen is still reported.
    zeige(id);
    emit gewaehlt(id);
}
