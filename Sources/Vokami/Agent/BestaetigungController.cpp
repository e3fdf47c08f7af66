#include "Vokami/Agent/BestaetigungController.h"

#include "Plattform/Anzeige/Anzeigepuffer.h"
#include "Vokami/Agent/BestaetigungPanel.h"
#include "VokamiCore/Grundlagen/DateiLog.h"

#include <QPropertyAnimation>

#include <chrono>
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
    for (auto& o : std::exchange(schlange_, {}))
        o.antwort.erfuelle(false);
    if (panel_) delete panel_;
}

QCoro::Task<bool> BestaetigungController::frage(Bestaetigungsfrage frage) {
    if (frage.zuGross()) {
        log().schreibe(QStringLiteral("FEHLER: Bestätigung: Rückfrage zu groß (%1 Bytes), "
                                      "nicht gezeigt")
                           .arg(frage.bytes()));
        co_return false;
    }
    Zusage<bool> antwort;
    schlange_.push_back({std::move(frage), antwort});
    if (schlange_.size() == 1) zeigeNaechste();
    // No time-out: the wait is renewed until a button (or the controller's end) answers.
    std::optional<bool> a;
    while (!a)
        a = co_await antwort.warte(std::chrono::hours(12));
    co_return *a;
}

void BestaetigungController::zeigeNaechste() {
    if (schlange_.empty() || panel_) return;
    auto* panel = new BestaetigungPanel(schlange_.front().frage, nullptr, planer_);
    panel_ = panel;
    QPointer<BestaetigungController> self(this);
    panel->beiAntwort = [self, panel](bool ja) {
        if (!self || self->panel_ != panel || self->schlange_.empty()) return;
        Zusage<bool> antwort = self->schlange_.front().antwort;
        self->schlange_.pop_front();
        // The panel starts to fade before the asking task learns the answer.
        self->schliesse();
        antwort.erfuelle(ja);
    };
    panel->platziere();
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
    panel_ = nullptr;
    if (!panel) return;
    auto* blende = blendeVon(panel, blendMs);
    blende->setEndValue(0.0);
    QPointer<BestaetigungController> self(this);
    connect(blende, &QPropertyAnimation::finished, panel, [self, panel] {
        panel->hide();
        panel->deleteLater();
        if (self) self->zeigeNaechste();
    });
    blende->start(QAbstractAnimation::DeleteWhenStopped);
}
