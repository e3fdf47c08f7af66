#include "Vokami/Einstellungsfenster/RadNurMitFokus.h"

#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QPointer>
#include <QScrollBar>
#include <QWheelEvent>

namespace {

constexpr const char* geschuetzt = "vokamiRadNurMitFokus";

// The controls whose value a wheel turns; a scroll bar scrolls and stays as it is.
bool verstelltWert(const QWidget* w) {
    if (qobject_cast<const QScrollBar*>(w)) return false;
    return qobject_cast<const QAbstractSlider*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
           qobject_cast<const QComboBox*>(w);
}

bool imBereich(const QWidget* w) {
    for (; w; w = w->parentWidget())
        if (w->property(geschuetzt).toBool()) return true;
    return false;
}

// Without it a wheel turned over the control hands it the focus first (Qt::WheelFocus).
void nurStarkerFokus(QWidget* w) {
    if (w->focusPolicy() & Qt::TabFocus || w->focusPolicy() & Qt::ClickFocus)
        w->setFocusPolicy(Qt::StrongFocus);
}

} // namespace

void RadNurMitFokus::schuetze(QWidget* bereich) {
    static QPointer<RadNurMitFokus> filter;
    if (!filter) {
        filter = new RadNurMitFokus(qApp);
        qApp->installEventFilter(filter);
    }
    bereich->setProperty(geschuetzt, true);
    for (QWidget* w : bereich->findChildren<QWidget*>())
        if (verstelltWert(w)) nurStarkerFokus(w);
}

bool RadNurMitFokus::eventFilter(QObject* ziel, QEvent* ereignis) {
    const QEvent::Type art = ereignis->type();
    if (art != QEvent::Wheel && art != QEvent::Polish) return false;
    auto* w = qobject_cast<QWidget*>(ziel);
    if (!w || !verstelltWert(w) || !imBereich(w)) return false;
    if (art == QEvent::Polish) {
        nurStarkerFokus(w);
        return false;
    }
    if (w->hasFocus()) return false;
    // Unaccepted, the wheel goes on to the parents: the page scrolls.
    ereignis->ignore();
    return true;
}
