#pragma once

#include <QList>
#include <QtGlobal>

#include <memory>

// An outside X client that records a window's _NET_WM_WINDOW_OPACITY (the value a
// compositor blends it with) each time the server announces a change of it, until the
// window leaves the screen. It reads on a connection and a thread of its own, woken by the
// server's PropertyNotify events, so a busy test thread loses no step.
class DeckkraftZeuge {
public:
    // Starts watching; the first value is the window's opacity at that moment.
    explicit DeckkraftZeuge(quint64 fenster);
    ~DeckkraftZeuge();
    DeckkraftZeuge(const DeckkraftZeuge&) = delete;
    DeckkraftZeuge& operator=(const DeckkraftZeuge&) = delete;

    // Whether the watch runs (the window existed and was on screen at the start).
    bool beobachtet() const;
    // The opacities the window had while on screen, in order (1 when unset).
    QList<double> werte() const;
    // Until the window is unmapped or destroyed.
    bool warteBisWeg(int maxMs) const;
    // Until the last value seen is at least `wert`.
    bool warteAufWert(double wert, int maxMs) const;

    // The steps strictly between opaque and invisible, as seen from `werte`.
    static QList<double> zwischenstufen(const QList<double>& werte);

private:
    struct Zustand;
    std::unique_ptr<Zustand> z_;
};
