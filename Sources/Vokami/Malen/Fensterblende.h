#pragma once

#include <QEasingCurve>
#include <QElapsedTimer>
#include <QTimer>

#include <functional>

class QWidget;

// Fades a window's opacity. A new fade replaces the running one; fertig runs only when
// its own fade completes, so a replaced fade's follow-up (hiding, say) never happens.
// Each step goes to the window system at once, so a compositor shows every one. The fade
// follows the clock, but a step moves at most a quarter of the way: when frames come
// late the fade takes longer and still shows its intermediate steps.
class Fensterblende {
public:
    explicit Fensterblende(QWidget& fenster);
    // Opacity to ziel over ms along kurve; at once when ms is 0 or less.
    void starte(double ziel, int ms, const QEasingCurve& kurve, std::function<void()> fertig = {});

    // The most of the way one step moves.
    static constexpr double groessterSchritt = 0.25;
    static constexpr int schrittMs = 16;

private:
    void schritt();
    void setze(double deckkraft);

    QWidget& fenster_;
    QTimer takt_;
    QElapsedTimer uhr_;
    QEasingCurve kurve_;
    double von_ = 0;
    double ziel_ = 0;
    int ms_ = 0;
    double anteil_ = 0; // of the way shown so far
    std::function<void()> fertig_;
};
