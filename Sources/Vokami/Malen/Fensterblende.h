#pragma once

#include <QEasingCurve>
#include <QPointer>
#include <QVariantAnimation>

#include <functional>

class QWidget;

// Fades a window's opacity. A new fade replaces the running one; fertig runs only when
// its own fade completes, so a replaced fade's follow-up (hiding, say) never happens.
class Fensterblende {
public:
    explicit Fensterblende(QWidget& fenster);
    // Opacity to ziel over ms along kurve; at once when ms is 0 or less.
    void starte(double ziel, int ms, const QEasingCurve& kurve, std::function<void()> fertig = {});

private:
    QWidget& fenster_;
    QPointer<QVariantAnimation> laufend_;
};
