#include "Plattform/X11/X11Frontanwendung.h"

#include "Plattform/Anzeigesitzung.h"
#include "Plattform/X11/X11Fenster.h"

#include <X11/Xlib.h>

std::unique_ptr<Frontanwendung> erzeugeFrontanwendung() {
    return std::make_unique<X11Frontanwendung>();
}

X11Frontanwendung::X11Frontanwendung(const QString& display) {
    if (display.isEmpty() && !Anzeigesitzung::istX11()) return;
    X11Fenster::installiereFehlerbehandlung();
    const QByteArray name = display.toLocal8Bit();
    d_ = XOpenDisplay(name.isEmpty() ? nullptr : name.constData());
}

X11Frontanwendung::~X11Frontanwendung() {
    if (d_) XCloseDisplay(d_);
}

std::optional<FrontFenster> X11Frontanwendung::aktiv() {
    std::lock_guard lock(sperre_);
    if (!d_) return std::nullopt;
    return X11Fenster::beschreibe(d_, X11Fenster::aktives(d_));
}

std::vector<FrontFenster> X11Frontanwendung::fensterVon(qint64 pid) {
    std::lock_guard lock(sperre_);
    std::vector<FrontFenster> liste;
    if (!d_ || pid <= 0) return liste;
    for (auto w : X11Fenster::verwaltete(d_))
        if (auto f = X11Fenster::beschreibe(d_, w); f && f->pid == pid) liste.push_back(*f);
    return liste;
}
