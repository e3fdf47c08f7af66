/*
 * With VOKAMI_FADENPRUEFUNG defined, pruefe compares the current thread with the application
 * object's; otherwise it is empty and aktiv returns false.
 */
#include "Vokami/Malen/Raster/Widgetfaden.h"

#include <QCoreApplication>
#include <QPaintDevice>
#include <QPainter>
#include <QThread>

namespace Widgetfaden {

#if defined(VOKAMI_FADENPRUEFUNG)

void pruefe(const QPainter& p) {
    const QPaintDevice* geraet = p.device();
    const QCoreApplication* app = QCoreApplication::instance();
    // An inactive painter has no device, and without an application object there is no thread to
    // compare with: both pass.
    if (geraet && geraet->devType() == QInternal::Widget && app &&
        QThread::currentThread() != app->thread())
        qFatal("A widget is painted off the GUI thread");
}

bool aktiv() {
    return true;
}

#else

void pruefe(const QPainter&) {}

bool aktiv() {
    return false;
}

#endif

} // namespace Widgetfaden
