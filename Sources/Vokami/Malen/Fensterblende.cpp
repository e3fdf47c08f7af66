/*
 * A repeating timer drives the fade of one window: each tick turns the elapsed time into a share
 * of the way, eases it by the curve and sets the opacity between start and target.
 */
#include "Vokami/Malen/Fensterblende.h"

#include "Plattform/Anzeige/Anzeigepuffer.h"

#include <QWidget>

#include <algorithm>
#include <utility>

Fensterblende::Fensterblende(QWidget& fenster)
    : fenster_(fenster) {
    takt_.setInterval(schrittMs);
    takt_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&takt_, &QTimer::timeout, &fenster_, [this] { schritt(); });
}

void Fensterblende::starte(double ziel, int ms, const QEasingCurve& kurve,
                           std::function<void()> fertig) {
    takt_.stop();
    fertig_ = std::move(fertig);
    if (ms <= 0) {
        setze(ziel);
        if (auto f = std::exchange(fertig_, {})) f();
        return;
    }
    // Starting from the opacity now shown lets a replacing fade continue without a jump.
    von_ = fenster_.windowOpacity();
    ziel_ = ziel;
    ms_ = ms;
    kurve_ = kurve;
    anteil_ = 0;
    uhr_.start();
    takt_.start();
}

void Fensterblende::schritt() {
    const double nachUhr = double(uhr_.elapsed()) / ms_;
    // With ms 160, a first tick at 80 ms gives 0.5 by the clock but 0.25 here.
    anteil_ = std::min({nachUhr, anteil_ + groessterSchritt, 1.0});
    if (anteil_ < 1.0) {
        setze(von_ + (ziel_ - von_) * kurve_.valueForProgress(anteil_));
        return;
    }
    setze(ziel_);
    // Stopped before fertig runs, since a fade started from there needs the timer running.
    takt_.stop();
    // Last: fertig may hide the window or hand it to the event loop for deletion.
    if (auto f = std::exchange(fertig_, {})) f();
}

void Fensterblende::setze(double deckkraft) {
    fenster_.setWindowOpacity(deckkraft);
    Anzeigepuffer::leere();
}
