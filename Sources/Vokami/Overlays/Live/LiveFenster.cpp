#include "Vokami/Overlays/Live/LiveFenster.h"

#include "Vokami/Overlays/Gemeinsam/OverlayFenster.h"

#include <QPointer>

struct LiveFenster::Zustand {
    std::unique_ptr<OverlayFenster> fenster;
    qint64 gen = 0;
    bool ausblendend = false;
};

LiveFenster::LiveFenster()
    : z_(std::make_shared<Zustand>()) {}

LiveFenster::~LiveFenster() {
    // Mid-fade the window is left to its fade's end, which deletes it.
    if (z_->ausblendend) (void)z_->fenster.release();
}

OverlayFenster* LiveFenster::get() const {
    return z_->fenster.get();
}

void LiveFenster::setze(std::unique_ptr<OverlayFenster> fenster, std::shared_ptr<void> haelt) {
    // The connection's functor lives until the window is destroyed, and haelt with it.
    QObject::connect(fenster.get(), &QObject::destroyed, [haelt = std::move(haelt)] {});
    z_->fenster = std::move(fenster);
    z_->ausblendend = false;
}

void LiveFenster::zeige() {
    ++z_->gen;
    z_->ausblendend = false;
}

void LiveFenster::verstecke(int ms) {
    if (!z_->fenster) return;
    z_->ausblendend = true;
    const qint64 g = z_->gen;
    QPointer<OverlayFenster> panel(z_->fenster.get());
    z_->fenster->blendeAus(ms, [schwach = std::weak_ptr<Zustand>(z_), g, panel] {
        if (const auto z = schwach.lock()) {
            if (z->gen != g) return;
            (void)z->fenster.release();
            z->ausblendend = false;
        }
        if (!panel) return;
        // This runs inside the panel's own fade: let the event loop delete it.
        panel->hide();
        panel->deleteLater();
    });
}

qint64 LiveFenster::gen() const {
    return z_->gen;
}
