/*
 * Holds one record of the last insertion and undoes it in two asynchronous steps. merke overwrites
 * the record, revertiere consumes it and hands it to the coroutine fuehreAus, which awaits the
 * removal, then schedules the paste and calls gelungen_. A true result from revertiere therefore
 * means started, not finished; later failures only reach the log.
 */
#include "Vokami/Koordinator/RohtextRevert.h"
#include "Vokami/Koordinator/AufnahmeLauf.h"

#include "Vokami/Fremdzugriff/Einfueger.h"
#include "Vokami/Fremdzugriff/LosgeloestesEinfuegen.h"
#include "VokamiCore/Grundlagen/Ausnahmetext.h"
#include "VokamiCore/Grundlagen/DateiLog.h"
#include "VokamiCore/Grundlagen/Planer.h"
#include "VokamiCore/Grundlagen/Zeichen.h"

#include <QPointer>

#include <chrono>

using namespace std::chrono_literals;
using namespace Aufnahmeteile;

RohtextRevert::RohtextRevert(Einfueger* einfueger, Planer* planer, std::function<qint64()> uhr,
                             std::function<void()> gelungen, QObject* parent)
    : QObject(parent)
    , einfueger_(einfueger)
    , planer_(planer)
    , uhr_(std::move(uhr))
    , gelungen_(std::move(gelungen)) {}

void RohtextRevert::merke(QString roh, int getippt, quint64 fenster) {
    log().schreibe(QStringLiteral("↩︎ Rohtext-Revert bereit (") +
                   QString::number(Zeichen::anzahl(roh)) + QStringLiteral(" Z.)"));
    letzte_ = Einfuegung{std::move(roh), uhr_(), getippt, fenster};
}

bool RohtextRevert::revertiere() {
    if (!letzte_) return false;
    const qint64 vergangen = uhr_() - letzte_->zeitMs;
    // Exactly fensterMs still counts: stored at 5000, a call at 15000 passes and one at 15001 does
    // not. A refusal leaves the record in place.
    if (vergangen < 0 || vergangen > fensterMs) return false;
    Einfuegung e = std::move(*letzte_);
    // Cleared before the start, so a second call finds nothing even if the removal then fails.
    letzte_.reset();
    fuehreAus(std::move(e));
    return true;
}

QCoro::Task<> RohtextRevert::fuehreAus(Einfuegung e) {
    // This object may be destroyed during the wait; self is checked before any member is touched
    // again.
    QPointer self(this);
    try {
        auto auftrag = e.getippt < 1 ? einfueger_->simuliereCmdZ(e.fenster)
                                     : einfueger_->loescheZeichen(e.getippt, e.fenster);
        const auto r = co_await auftrag.warte(10s);
        if (!self) co_return;
        if (!r || !r->ausgefuehrt) {
            log().schreibe(QStringLiteral("↩︎ Rohtext-Revert übersprungen: ") +
                           (r ? r->grund : QStringLiteral("keine Antwort")));
            co_return;
        }
        // The callback holds its own copies, as this coroutine and e may be gone when it runs.
        Einfueger* einfueger = einfueger_;
        const QString roh = e.roh;
        planer_->plane(pauseMs, this, [einfueger, roh] { fuegeEinLosgeloest(einfueger, roh); });
        log().schreibe(QStringLiteral("↩︎ Rohtext-Revert eingefügt (") +
                       QString::number(Zeichen::anzahl(roh)) + QStringLiteral(" Z.)"));
        if (gelungen_) gelungen_();
    } catch (...) {
        log().schreibe(QStringLiteral("FEHLER: Rohtext-Revert: ") +
                       Ausnahmetext::von(std::current_exception()));
    }
}
