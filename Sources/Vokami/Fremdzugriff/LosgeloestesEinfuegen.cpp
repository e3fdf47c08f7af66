/*
 * Starts a paste through the given Einfueger with behalten false, waits for its result, and turns
 * a result not carried out or an exception alike into one log line.
 */
#include "Vokami/Fremdzugriff/LosgeloestesEinfuegen.h"

#include "Vokami/Fremdzugriff/Einfueger.h"
#include "VokamiCore/Grundlagen/Ausnahmetext.h"
#include "VokamiCore/Grundlagen/DateiLog.h"

QCoro::Task<> fuegeEinLosgeloest(Einfueger* einfueger, QString text) {
    QString grund;
    try {
        auto auftrag = einfueger->fuegeEin(std::move(text), false);
        const Tastenergebnis r = co_await auftrag;
        if (r.ausgefuehrt) co_return;
        grund = r.grund;
    } catch (...) {
        grund = Ausnahmetext::von(std::current_exception());
    }
    log().schreibe(QStringLiteral("FEHLER: Einfügen fehlgeschlagen: ") + grund);
}
