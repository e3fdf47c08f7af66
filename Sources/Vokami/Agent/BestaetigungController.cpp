/*
 * Puts yes/no questions to the user one after another. frage() queues an entry and suspends on its
 * Zusage, zeigeNaechste() shows the front entry, and a click, a stop request or verneineAlle()
 * answers it. While panel_ is set it belongs to the front of schlange_, so an answered entry
 * leaves the queue before schliesse() starts the fade, whose end brings up the next one.
 */
#include "Vokami/Agent/BestaetigungController.h"

#include "Plattform/Anzeige/Anzeigepuffer.h"
#include "Vokami/Agent/BestaetigungPanel.h"
#include "VokamiCore/Grundlagen/DateiLog.h"

#include <QCoreApplication>
#include <QPropertyAnimation>
#include <QThread>

#include <algorithm>
#include <chrono>
#include <stop_token>
#include <utility>

namespace {

// A fade of the panel's opacity whose every step goes to the window system at once, so a
// compositor shows the fade and not just its end.
QPropertyAnimation* blendeVon(BestaetigungPanel* panel, int ms) {
    auto* blende = new QPropertyAnimation(panel, "windowOpacity", panel);
    blende->setDuration(ms);
    QObject::connect(blende, &QVariantAnimation::valueChanged, panel,
                     [] { Anzeigepuffer::leere(); });
    return blende;
}

} // namespace

BestaetigungController::BestaetigungController(Planer* planer, QObject* parent)
    : QObject(parent)
    , planer_(planer) {}

BestaetigungController::~BestaetigungController() {
    verneineAlle();
}

void BestaetigungController::verneineAlle() {
    // The queue is emptied before the first answer goes out, so a task that resumes at once finds
    // no old entries and cannot disturb this loop.
    for (auto& o : std::exchange(schlange_, {}))
        o.antwort.erfuelle(false);
    if (panel_) delete panel_;
    // One still fading out would outlive the event loop.
    if (gehend_) delete gehend_;
}

QCoro::Task<bool> BestaetigungController::frage(Bestaetigungsfrage frage) {
    if (frage.zuGross()) {
        log().schreibe(QStringLiteral("FEHLER: Bestätigung: Rückfrage zu groß (%1 Bytes), "
                                      "nicht gezeigt")
                           .arg(frage.bytes()));
        co_return false;
    }
    // Copied out first, because the question is moved into the queue below.
    const std::stop_token abbruch = frage.abbruch;
    if (abbruch.stop_requested()) co_return false;
    Zusage<bool> antwort;
    const quint64 nummer = ++gestellt_;
    schlange_.push_back({std::move(frage), antwort, nummer});
    // Only a question that finds the queue empty opens its panel itself. A second one makes the
    // size 2 and waits for the end of a fade.
    if (schlange_.size() == 1) zeigeNaechste();
    // The run stopped: the answer is no at once; the panel goes on the controller's thread.
    QPointer<BestaetigungController> self(this);
    const QThread* heim = thread();
    const std::stop_callback zurueck(abbruch, [self, heim, nummer, antwort] {
        antwort.erfuelle(false);
        // A stop callback runs on the thread that requests the stop, but widgets may be touched
        // only on their own. From elsewhere the withdrawal is posted to the application object,
        // and self is tested on arrival.
        if (QThread::currentThread() == heim) {
            if (self) self->zieheZurueck(nummer);
            return;
        }
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, nummer] {
                if (self) self->zieheZurueck(nummer);
            },
            Qt::QueuedConnection);
    });
    // No time-out: the wait is renewed until a button (or the controller's end) answers.
    std::optional<bool> a;
    while (!a)
        a = co_await antwort.warte(std::chrono::hours(12));
    co_return *a;
}

void BestaetigungController::zieheZurueck(quint64 nummer) {
    const auto offen = std::find_if(schlange_.begin(), schlange_.end(),
                                    [nummer](const Offen& o) { return o.nummer == nummer; });
    // Already answered or cleared, so there is nothing left to withdraw.
    if (offen == schlange_.end()) return;
    // Settled before erase(), which invalidates the iterator and moves the next question to the
    // front. A question still waiting leaves the queue without touching the panel.
    const bool gezeigt = offen == schlange_.begin() && panel_;
    Zusage<bool> antwort = offen->antwort;
    schlange_.erase(offen);
    if (gezeigt) {
        panel_->zieheZurueck();
        schliesse();
    }
    antwort.erfuelle(false);
}

void BestaetigungController::zeigeNaechste() {
    // Also called at the end of each fade. If a new question opened its panel while the old one
    // was fading, panel_ is set and this does nothing.
    if (schlange_.empty() || panel_) return;
    auto* panel = new BestaetigungPanel(schlange_.front().frage, nullptr, planer_);
    panel_ = panel;
    QPointer<BestaetigungController> self(this);
    panel->beiAntwort = [self, panel](bool ja) {
        // An answer counts only from the current panel; otherwise a late one would take the next
        // question off the queue.
        if (!self || self->panel_ != panel || self->schlange_.empty()) return;
        Zusage<bool> antwort = self->schlange_.front().antwort;
        self->schlange_.pop_front();
        // The panel starts to fade before the asking task learns the answer.
        self->schliesse();
        antwort.erfuelle(ja);
    };
    panel->platziere();
    // Transparent before show(), or the panel would flash up at full opacity ahead of the fade.
    panel->setWindowOpacity(0.0);
    panel->show();
    auto* blende = blendeVon(panel, blendMs);
    blende->setStartValue(0.0);
    blende->setEndValue(1.0);
    blende->start(QAbstractAnimation::DeleteWhenStopped);
    emit panelGezeigt();
}

void BestaetigungController::schliesse() {
    BestaetigungPanel* panel = panel_;
    // Cleared before the fade starts, so the panel no longer counts as the one on screen while it
    // is still disappearing.
    panel_ = nullptr;
    if (!panel) return;
    gehend_ = panel;
    auto* blende = blendeVon(panel, blendMs);
    // With no start value the fade begins at the current opacity: a panel withdrawn at 0.4 goes
    // from 0.4 to 0 without a jump.
    blende->setEndValue(0.0);
    QPointer<BestaetigungController> self(this);
    connect(blende, &QPropertyAnimation::finished, panel, [self, panel] {
        panel->hide();
        // Not deleted directly: the animation is the panel's child and is still emitting this
        // signal.
        panel->deleteLater();
        if (self) self->zeigeNaechste();
    });
    blende->start(QAbstractAnimation::DeleteWhenStopped);
}
