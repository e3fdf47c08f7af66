/*
 * Sends transcript snapshots to the clean-up model ahead of time and hands out the answer if the
 * final text matches. Snapshots enter through the interim gate or directly through starte, which
 * records the request and lets frage fetch the answer. ergebnisFuer then reads the finished result
 * or waits on the running one, and the generation counter keeps outdated answers from being
 * stored.
 */
#include "Vokami/Koordinator/PreemptivBereinigung.h"
#include "Vokami/Koordinator/AufnahmeLauf.h"

#include "Vokami/Koordinator/ChatDienst.h"

#include <QPointer>

using namespace Aufnahmeteile;

PreemptivBereinigung::PreemptivBereinigung(ChatDienst* chat, std::function<QString()> prompt,
                                           std::function<qint64()> uhr, QObject* parent)
    : QObject(parent)
    , chat_(chat)
    , prompt_(std::move(prompt))
    , uhr_(std::move(uhr)) {}

void PreemptivBereinigung::erwaegeZwischenstand(const QString& snapshot) {
    // A start at 5000 ms holds interim snapshots back until 6200 ms.
    if (letzterStart_ && uhr_() - *letzterStart_ < zwischenPauseMs) return;
    // Settled starts move this count too: after one with 10 words, 14 are too few and 15 go
    // through.
    if (woerter(snapshot) >= letzteWortzahl_ + zwischenWoerter) starte(snapshot);
}

void PreemptivBereinigung::starte(const QString& snapshot) {
    if (!chat_) return;
    const int anzahl = woerter(snapshot);
    if (anzahl < mindestWoerter) return;
    // Only the Unicode form is evened out here, so a change in punctuation or case counts as new
    // text and is asked again.
    const QString form = snapshot.normalized(QString::NormalizationForm_C);
    if (fertig_ && fertig_->roh.normalized(QString::NormalizationForm_C) == form) return;
    if (laufend_ && laufend_->roh.normalized(QString::NormalizationForm_C) == form) return;
    const quint64 generation = ++generation_;
    auto antwort = std::make_shared<Antwort>();
    auto stop = std::make_shared<std::stop_source>();
    // All state is set before frage runs, since its body starts at once and may finish without
    // suspending. An older request is replaced but not stopped; those already waiting on it still
    // get its answer.
    laufend_ = Laufend{snapshot, antwort, stop};
    letzterStart_ = uhr_();
    letzteWortzahl_ = anzahl;
    frage(snapshot, generation, antwort, stop);
}

void PreemptivBereinigung::verwirf() {
    ++generation_;
    if (laufend_) {
        laufend_->stop->request_stop();
        // Frees the waiters now instead of when the stopped call returns.
        laufend_->antwort->erfuelle(std::nullopt);
        laufend_.reset();
    }
    fertig_.reset();
}

QCoro::Task<std::optional<QString>>
PreemptivBereinigung::ergebnisFuer(QString roh, std::chrono::milliseconds frist) {
    // Looser than the check in starte: "Hallo, Welt." and "hallo welt" both become "hallowelt".
    const auto gleich = [&roh](const QString& snapshot) {
        return vergleichsForm(snapshot) == vergleichsForm(roh);
    };
    if (fertig_ && gleich(fertig_->roh)) co_return fertig_->sauber;
    if (!laufend_ || !gleich(laufend_->roh)) co_return std::nullopt;
    // Held here: a discard or this object's end while waiting must not take it away.
    const auto antwort = laufend_->antwort;
    const auto ergebnis = co_await antwort->warte(frist);
    // Two layers: the outer optional is empty when the wait ran out, the inner one when the
    // request failed or was dropped.
    co_return ergebnis ? *ergebnis : std::nullopt;
}

QCoro::Task<> PreemptivBereinigung::frage(QString snapshot, quint64 generation,
                                          std::shared_ptr<Antwort> antwort,
                                          std::shared_ptr<std::stop_source> stop) {
    // The object may be gone after the await, so members are touched only once self is checked;
    // antwort and stop are kept alive by this coroutine.
    QPointer self(this);
    std::optional<QString> sauber;
    try {
        const QString prompt = prompt_();
        sauber = co_await chat_->fuehreAus(prompt, snapshot, true, stop->get_token());
    } catch (...) {
        sauber.reset();
    }
    // An answer that arrives in spite of the stop is dropped as well.
    if (stop->stop_requested()) sauber.reset();
    if (self && sauber && generation_ == generation) fertig_ = Fertig{snapshot, *sauber};
    // Fulfilled on every path, failure included, so no waiter has to sit out its full time limit.
    antwort->erfuelle(sauber);
}
