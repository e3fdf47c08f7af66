#include "Plattform/X11/QtBildschirmfoto.h"

#include "Plattform/Anzeige/X11Kompositor.h"
#include "Plattform/Anzeigesitzung.h"
#include "Plattform/X11/X11Fensterinhalt.h"
#include "Plattform/X11/X11Freilegung.h"

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

std::unique_ptr<Bildschirmfoto> erzeugeBildschirmfoto() {
    return std::make_unique<QtBildschirmfoto>();
}

namespace {
QImage greife(WId fenster, QString& fehler) {
    if (Anzeigesitzung::istWayland()) {
        fehler = QStringLiteral("unter Wayland nicht verfügbar");
        return {};
    }
    QScreen* schirm = QGuiApplication::primaryScreen();
    if (!schirm) {
        fehler = QStringLiteral("kein Bildschirm");
        return {};
    }
    // The picture shows the other programs as the user sees them, without ours on top. A
    // compositor keeps every window whole: its own contents are the picture. Without one
    // the screen is read where ours stepped aside.
    QImage bild;
    if (fenster != 0 && X11Kompositor().aktiv()) {
        bild = X11Fensterinhalt::lies(fenster, fehler);
        if (!bild.isNull()) bild.setDevicePixelRatio(schirm->devicePixelRatio());
    }
    if (bild.isNull()) {
        const X11Freilegung frei(fenster);
        bild = schirm->grabWindow(fenster).toImage();
    }
    if (bild.isNull()) {
        fehler = QStringLiteral("Aufnahme fehlgeschlagen");
        return {};
    }
    // Logical size, as the window manager lays windows out.
    if (bild.devicePixelRatio() != 1.0)
        bild = bild.scaled((QSizeF(bild.size()) / bild.devicePixelRatio()).toSize(),
                           Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return bild;
}
} // namespace

QImage QtBildschirmfoto::fenster(quint64 fenster, QString& fehler) {
    if (fenster == 0) {
        fehler = QStringLiteral("kein Fenster");
        return {};
    }
    return greife(static_cast<WId>(fenster), fehler);
}

QImage QtBildschirmfoto::bildschirm(QString& fehler) {
    return greife(0, fehler);
}

bool QtBildschirmfoto::moeglich() {
    if (Anzeigesitzung::istWayland()) return false;
    QScreen* schirm = QGuiApplication::primaryScreen();
    return schirm && !schirm->grabWindow(0, 0, 0, 1, 1).isNull();
}
