/*
 * Reads the text selected in another application, and selects a field's whole text before it is
 * replaced. Both readers ask the accessibility bus first and fall back to a keyboard copy when it
 * yields no text. A wait can outlive z.kontext, so each coroutine checks a QPointer on it before
 * using z again.
 */
#include "Vokami/Fremdzugriff/Markierung.h"

#include "Plattform/Barrierefreiheit.h"
#include "Plattform/Frontanwendung.h"
#include "Vokami/Fremdzugriff/AXKontext.h"
#include "Vokami/Fremdzugriff/Aktionen.h"
#include "Vokami/Fremdzugriff/Fremdzugriff.h"
#include "Vokami/Fremdzugriff/Warten.h"
#include "VokamiCore/Grundlagen/DateiLog.h"

#include <QPointer>

namespace Markierung {
namespace {
// 40 rounds with a 50 ms pause each make about 2 s of pausing, plus the time the reads themselves
// take.
constexpr int bestaetigungsVersuche = 40;
constexpr int bestaetigungsPauseMs = 50;
} // namespace

QCoro::Task<QString> lies(Fremdzugriff& z, std::function<bool()> nochGewollt) {
    QPointer<QObject> wache(z.kontext);
    const QString ax = co_await AXKontext::auswahl(z);
    if (!ax.isEmpty() || !wache) co_return ax;
    if (nochGewollt && !nochGewollt()) {
        log().schreibe(QStringLiteral("AX-EDIT: nicht kopiert, das Diktat ist schon vorbei"));
        co_return QString();
    }
    const QString kopiert = co_await Aktionen::auswahlText(z, kopierFrist);
    if (!kopiert.isEmpty())
        log().schreibe(QStringLiteral("AX-EDIT: Auswahl kopiert (%1 Z.)").arg(kopiert.size()));
    co_return kopiert;
}

QCoro::Task<Aktionskontext> fuerAktion(Fremdzugriff& z) {
    QPointer<QObject> wache(z.kontext);
    Aktionskontext k = co_await AXKontext::kontext(z);
    if (!k.text.isEmpty() || !wache) co_return k;
    const QString kopiert = co_await Aktionen::auswahlText(z);
    // A copy that found nothing becomes a default context, not a selection with empty text.
    co_return kopiert.isEmpty() ? Aktionskontext{} : Aktionskontext::auswahl(kopiert);
}

QCoro::Task<bool> waehleZumErsetzen(Fremdzugriff& z, Aktionskontext kontext) {
    if (kontext.herkunft == Aktionskontext::Herkunft::auswahl) co_return true;
    if (kontext.herkunft != Aktionskontext::Herkunft::feldinhalt) co_return false;
    QPointer<QObject> wache(z.kontext);
    const auto front = z.front.aktiv();
    const auto angenommen = co_await z.ax.waehleGanz(front ? front->pid : 0, kontext.text)
                                .warte(std::chrono::seconds(3));
    if (!wache) co_return false;
    // No value means no answer within 3 s, false means the request was turned down; both end here.
    if (!angenommen || !*angenommen) {
        log().schreibe(QStringLiteral("AX: Feldinhalt nicht markierbar (Feld geändert, nicht "
                                      "editierbar oder abgelehnt)"));
        co_return false;
    }
    // A browser applies the selection in its page a moment after it took the request.
    for (int versuch = 0; versuch < bestaetigungsVersuche; ++versuch) {
        const auto element = co_await AXKontext::fokussiertesElement(z);
        if (!wache) co_return false;
        // Both must match. With "abc" expected and a field that now holds "abc d", a selection of
        // "abc" is not enough: the paste would leave " d" standing.
        if (element && element->auswahl == kontext.text && element->wert == kontext.text)
            co_return true;
        if (!co_await pausiere(z.planer, z.kontext, bestaetigungsPauseMs) || !wache)
            co_return false;
    }
    log().schreibe(QStringLiteral("AX: Feldinhalt markiert, aber die Markierung kam nicht an"));
    co_return false;
}

} // namespace Markierung
