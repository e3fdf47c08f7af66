/*
 * Keeps whether a full-screen window is in front and calls onChange when that flips. starte ties
 * the window system's signal and a timer to pruefe and runs it once straight away. pruefe takes a
 * fresh look, switches the timer on or off as needed, and then compares with the stored state.
 */
#include "Vokami/Hotkeys/GameModeMonitor.h"

#include "Plattform/Fensterlage.h"
#include "VokamiCore/Grundlagen/DateiLog.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

#include <cstdlib>

GameModeMonitor::GameModeMonitor(std::unique_ptr<Fensterlage> fensterlage, Bildschirme bildschirme,
                                 QObject* parent)
    : QObject(parent)
    , fensterlage_(std::move(fensterlage))
    , bildschirme_(std::move(bildschirme)) {}

GameModeMonitor::~GameModeMonitor() {
    stoppe();
}

void GameModeMonitor::starte() {
    // timer_ doubles as the mark of having started: a second call would connect pruefe twice.
    if (timer_) return;
    connect(fensterlage_.get(), &Fensterlage::vordergrundGeaendert, this, &GameModeMonitor::pruefe);
    timer_ = new QTimer(this);
    timer_->setInterval(intervallMs);
    connect(timer_, &QTimer::timeout, this, &GameModeMonitor::pruefe);
    pruefe();
}

void GameModeMonitor::pruefe() {
    const bool neu = istVollbildAktiv();
    // Looking again by the clock only stands in for changes the window system leaves
    // unreported: an idle program is not woken for nothing.
    if (timer_) {
        const bool regelmaessig = !fensterlage_->meldetJedeAenderung();
        // Starting a running QTimer begins its interval anew, so frequent signals would keep
        // putting off the next look.
        if (regelmaessig && !timer_->isActive())
            timer_->start();
        else if (!regelmaessig)
            timer_->stop();
    }
    if (neu == aktiv_) return;
    // Stored before the callback, so aktiv() already gives the new state inside onChange.
    aktiv_ = neu;
    log().schreibe(neu ? QStringLiteral("Game Mode AN — Hotkeys deaktiviert")
                       : QStringLiteral("Game Mode AUS — Hotkeys aktiv"));
    if (onChange) onChange(neu);
}

bool GameModeMonitor::schautRegelmaessig() const {
    return timer_ && timer_->isActive();
}

void GameModeMonitor::stoppe() {
    if (fensterlage_) disconnect(fensterlage_.get(), nullptr, this, nullptr);
    delete timer_;
    timer_ = nullptr;
}

bool GameModeMonitor::istVollbildAktiv() {
    const Fensterlage::Vordergrund v = fensterlage_->vordergrund();
    // The window manager knows a maximised window from a full-screen one; sizes do not.
    if (v.vollbild) return *v.vollbild;
    return istVollbild(v.fenster, bildschirme_());
}

bool GameModeMonitor::istVollbild(const std::vector<QSize>& fenster,
                                  const std::vector<QSize>& bildschirme) {
    // For a 1920x1080 screen, 1917x1075 counts (3 and 5 off), while 1916x1080 does not (4 off).
    for (const QSize& f : fenster)
        for (const QSize& b : bildschirme)
            if (std::abs(f.width() - b.width()) < 4 && std::abs(f.height() - b.height()) < 6)
                return true;
    return false;
}

std::vector<QSize> GameModeMonitor::qtBildschirme() {
    std::vector<QSize> groessen;
    // Qt's geometry is in logical pixels: 1280x720 at ratio 1.5 becomes 1920x1080.
    for (const QScreen* s : QGuiApplication::screens())
        groessen.push_back((QSizeF(s->geometry().size()) * s->devicePixelRatio()).toSize());
    return groessen;
}
