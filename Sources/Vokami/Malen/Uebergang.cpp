/*
 * Computes the value on demand from a start value, a start time and a target, so nothing has to be
 * advanced between frames. A flip stores the current value as the new start; wert then blends from
 * there by the progress fortschritt reads off the curve. Times passed in must share one clock, in
 * seconds.
 */
#include "Vokami/Malen/Uebergang.h"

#include <algorithm>

Uebergang::Uebergang(Kurve kurve, bool an)
    : kurve_(kurve)
    , an_(an)
    , von_(an ? 1.0 : 0.0) {}

void Uebergang::setze(bool an, double jetzt) {
    if (an == an_) return;
    // Must come before the target and start change, since wert reads both. A linear 0.25 s rise
    // flipped after 0.1 s falls from 0.4, again over the full 0.25 s.
    von_ = wert(jetzt);
    an_ = an;
    start_ = jetzt;
}

void Uebergang::springe(bool an) {
    an_ = an;
    von_ = an ? 1.0 : 0.0;
    start_ = -1e300;
}

double Uebergang::dauer() const {
    if (const auto* z = std::get_if<Zeitkurve>(&kurve_)) return z->dauer;
    return std::get<Kurven::Feder>(kurve_).dauer();
}

double Uebergang::fortschritt(double s) const {
    if (const auto* z = std::get_if<Zeitkurve>(&kurve_)) {
        const double x = z->dauer > 0 ? std::clamp(s / z->dauer, 0.0, 1.0) : 1.0;
        switch (z->art) {
        case Zeitkurve::Art::easeInOut:
            return Kurven::easeInOut(x);
        case Zeitkurve::Art::easeOut:
            return Kurven::easeOut(x);
        case Zeitkurve::Art::linear:
            return x;
        }
        return x;
    }
    const auto& f = std::get<Kurven::Feder>(kurve_);
    return s >= f.dauer() ? 1.0 : f.wert(s);
}

double Uebergang::wert(double jetzt) const {
    const double ziel = an_ ? 1.0 : 0.0;
    const double s = jetzt - start_;
    // A time before the start, or NaN, gives the start value.
    if (!(s >= 0)) return von_;
    return von_ + (ziel - von_) * fortschritt(s);
}

bool Uebergang::laeuft(double jetzt) const {
    const double s = jetzt - start_;
    return s >= 0 && s < dauer();
}
