/*
 * Runs an overlay window's placement, fades and frame clock. blendeEin checks the compositor
 * first, because the result decides both the window mask and whether the fade takes any time.
 * Showing the window starts the clock through showEvent; each tick then requests a redraw and asks
 * bewegtSich whether to go on, and hideEvent stops it. A clock that has stopped itself needs
 * another call of pruefeTakt to run again.
 */
#include "Vokami/Overlays/Gemeinsam/OverlayFenster.h"

#include "Plattform/Anzeige/Kompositor.h"
#include "Vokami/Malen/Takt.h"
#include "Vokami/Malen/Zeit.h"

#include <QEasingCurve>
#include <QGuiApplication>
#include <QRegion>
#include <QScreen>

namespace {

// The ease-in-ease-out timing of the platform's fades.
QEasingCurve easeInOut() {
    QEasingCurve kurve(QEasingCurve::BezierSpline);
    // The curve starts at (0, 0) implicitly; a segment must end at (1, 1) for the easing to reach
    // its target.
    kurve.addCubicBezierSegment(QPointF(0.42, 0), QPointF(0.58, 1), QPointF(1, 1));
    return kurve;
}

} // namespace

OverlayFenster::OverlayFenster(std::shared_ptr<const Kompositor> kompositor)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                           Qt::WindowDoesNotAcceptFocus | Qt::WindowTransparentForInput |
                           Qt::X11BypassWindowManagerHint | Qt::NoDropShadowWindowHint)
    , kompositor_(std::move(kompositor)) {
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_X11DoNotAcceptFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Whole milliseconds: 60 frames a second give an interval of 16.
    takt_.setInterval(1000 / bilderProSekunde_);
    takt_.setTimerType(Qt::PreciseTimer);
    connect(&takt_, &QTimer::timeout, this, [this] {
        // The redraw is requested before the check, so the frame in which the motion ends is still
        // painted.
        update();
        pruefeTakt(Zeit::jetzt());
    });
    setFocusPolicy(Qt::NoFocus);
}

OverlayFenster::~OverlayFenster() = default;

QPoint OverlayFenster::position(const QRect& v, QSize g, int abstandUnten) {
    const double mitteX = v.x() + v.width() / 2.0;
    // Uses y + height because QRect::bottom() is one less. On a 1920 x 1080 area at the origin, a
    // 300 x 100 window with a distance of 40 lands at (810, 940).
    return {int(std::lround(mitteX - g.width() * 0.5)),
            v.y() + v.height() - abstandUnten - g.height()};
}

void OverlayFenster::platziereUnten(QSize groesse, int abstandUnten) {
    resize(groesse);
    if (const QScreen* schirm = QGuiApplication::primaryScreen())
        move(position(schirm->availableGeometry(), groesse, abstandUnten));
}

void OverlayFenster::pruefeKompositor() {
    // A null compositor counts as none.
    solide_ = !(kompositor_ && kompositor_->aktiv());
    if (solide_)
        setMask(QRegion(opakeForm().toFillPolygon().toPolygon(), Qt::WindingFill));
    else
        clearMask();
}

void OverlayFenster::blendeEin(int ms) {
    pruefeKompositor();
    // A window already on screen fades on from where it stands: showing the HUD again for
    // an achievement must not blink it.
    if (!isVisible()) setWindowOpacity(0.0);
    show();
    raise();
    // Without a compositor the window's opacity changes nothing on screen: a fade there
    // would only wake the program sixty times a second.
    blende(1.0, solide_ ? 0 : ms, {});
}

void OverlayFenster::blendeAus(int ms, std::function<void()> fertig) {
    // Asks the compositor directly and leaves solide_ and the mask alone, so the surface keeps its
    // look while it goes.
    const bool sichtbar = kompositor_ && kompositor_->aktiv();
    blende(0.0, sichtbar ? ms : 0, std::move(fertig));
}

void OverlayFenster::blende(double ziel, int ms, std::function<void()> fertig) {
    blende_.starte(ziel, ms, easeInOut(), std::move(fertig));
}

// Unless a subclass overrides this, the clock runs for as long as the window is visible.
bool OverlayFenster::bewegtSich(double) const {
    return true;
}

void OverlayFenster::setzeBildrate(int bilderProSekunde) {
    // Zero must be refused before the division below.
    if (bilderProSekunde == bilderProSekunde_ || bilderProSekunde <= 0) return;
    bilderProSekunde_ = bilderProSekunde;
    takt_.setInterval(1000 / bilderProSekunde);
}

void OverlayFenster::pruefeTakt(double jetzt) {
    Takt::schalte(takt_, isVisible() && bewegtSich(jetzt));
}

void OverlayFenster::showEvent(QShowEvent* ereignis) {
    QWidget::showEvent(ereignis);
    pruefeTakt(Zeit::jetzt());
}

void OverlayFenster::hideEvent(QHideEvent* ereignis) {
    QWidget::hideEvent(ereignis);
    takt_.stop();
}
