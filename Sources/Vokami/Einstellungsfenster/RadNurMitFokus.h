#pragma once

#include <QObject>

class QWidget;

// Sliders, spin boxes and combo boxes inside a protected area take the mouse wheel only
// while they have the keyboard focus: a wheel turned to scroll a page passes over them and
// scrolls the page instead of changing (and saving) a value. A click or Tab still gives
// them the focus, and then the wheel is theirs. One filter on the application serves every
// area, also for controls a page builds later. Main thread.
class RadNurMitFokus final : public QObject {
    Q_OBJECT
public:
    // Protects `bereich` and everything inside it, now and later.
    static void schuetze(QWidget* bereich);

protected:
    bool eventFilter(QObject* ziel, QEvent* ereignis) override;

private:
    using QObject::QObject;
};
