/*
 * Reads the focused element of the front application and turns it into a selection, a field
 * content or nothing. Reads go through fokussiertesElement, which empties text made only of
 * placeholders, so its callers need to test only for missing or empty strings. kontext reads once,
 * while auswahl reads up to three times: at once, after asking for accessibility support, and
 * after a further pause. When all three fail, it logs what diagnose finds.
 */
#include "Vokami/Fremdzugriff/AXKontext.h"

#include "Plattform/Barrierefreiheit.h"
#include "Plattform/Frontanwendung.h"
#include "Vokami/Fremdzugriff/Fremdzugriff.h"
#include "Vokami/Fremdzugriff/Warten.h"
#include "VokamiCore/Grundlagen/DateiLog.h"
#include "VokamiCore/Grundlagen/Zeichen.h"

#include <QPointer>

using namespace std::chrono_literals;

namespace AXKontext {
namespace {
constexpr int pauseVorDrittemVersuch = 350; // ms
// Limits one wait, not a whole call: the three reads and the activation in auswahl can take 12 s
// together, plus the pause, before diagnose starts its own waits.
constexpr auto frist = 3s;

QString nichtLeer(const std::optional<QString>& s) {
    return s && !s->isEmpty() ? *s : QString();
}

// A missing and an empty selection both become nullopt, so the caller's plain if moves on to its
// next attempt.
QCoro::Task<std::optional<QString>> leseAuswahl(Fremdzugriff& z) {
    const auto element = co_await fokussiertesElement(z);
    if (!element || !element->auswahl || element->auswahl->isEmpty()) co_return std::nullopt;
    co_return element->auswahl;
}

QCoro::Task<> electronAXAktivieren(Fremdzugriff& z) {
    const auto front = z.front.aktiv();
    if (!front) co_return;
    // The answer is not looked at; the read that follows shows whether the request helped.
    co_await z.ax.aktiviere().warte(frist);
    log().schreibe(
        QStringLiteral("AX: ManualAccessibility für PID %1 angefordert").arg(front->pid));
}
} // namespace

QCoro::Task<std::optional<FokusElement>> fokussiertesElement(Fremdzugriff& z) {
    const auto front = z.front.aktiv();
    const auto element = co_await z.ax.fokus(front ? front->pid : 0).warte(frist);
    // The outer optional is empty when the wait brought no answer, the inner one when there is no
    // focused element. Callers see the same nullopt for both.
    if (!element || !*element) co_return std::nullopt;
    FokusElement e = **element;
    // A web page's text with nothing selected is one placeholder per embedded object: no
    // text, so neither a selection nor a field content.
    for (std::optional<QString>* teil : {&e.auswahl, &e.wert})
        if (*teil && Zeichen::nurPlatzhalter(**teil)) (*teil)->clear();
    co_return e;
}

QCoro::Task<Aktionskontext> kontext(Fremdzugriff& z) {
    const auto element = co_await fokussiertesElement(z);
    if (!element) {
        log().schreibe(QStringLiteral("AX: kein fokussiertes Element"));
        co_return Aktionskontext{};
    }
    const QString rolle = element->rolle.isEmpty() ? QStringLiteral("?") : element->rolle;
    // The selection is tested before the value, so marked words win over the full text of the
    // field they stand in.
    if (const QString auswahl = nichtLeer(element->auswahl); !auswahl.isEmpty()) {
        log().schreibe(
            QStringLiteral("AX: Auswahl (%1 Z., Rolle %2)").arg(auswahl.size()).arg(rolle));
        co_return Aktionskontext::auswahl(auswahl);
    }
    if (const QString wert = nichtLeer(element->wert); !wert.isEmpty()) {
        log().schreibe(
            QStringLiteral("AX: Feldinhalt (%1 Z., Rolle %2)").arg(wert.size()).arg(rolle));
        co_return Aktionskontext::feldinhalt(wert);
    }
    log().schreibe(QStringLiteral("AX: Element ohne Text (Rolle %1)").arg(rolle));
    co_return Aktionskontext{};
}

QCoro::Task<QString> auswahl(Fremdzugriff& z) {
    // Turns null when the context object is destroyed during a wait; the checks below then end the
    // search with an empty string.
    QPointer<QObject> wache(z.kontext);
    if (auto a = co_await leseAuswahl(z)) co_return *a;
    if (!wache) co_return QString();
    co_await electronAXAktivieren(z);
    if (auto a = co_await leseAuswahl(z)) co_return *a;
    if (!co_await pausiere(z.planer, z.kontext, pauseVorDrittemVersuch) || !wache)
        co_return QString();
    if (auto a = co_await leseAuswahl(z)) co_return *a;
    if (!wache) co_return QString();
    log().schreibe(QStringLiteral("AX-EDIT: keine Auswahl gefunden: ") + co_await diagnose(z));
    co_return QString();
}

QCoro::Task<QString> diagnose(Fremdzugriff& z) {
    const auto front = z.front.aktiv();
    const QString bundle = front && !front->klasse.isEmpty() ? front->klasse : QStringLiteral("?");
    const auto element = co_await fokussiertesElement(z);
    if (!element)
        co_return QStringLiteral("bundle=") + bundle + QStringLiteral(" kein-fokussiertes-element");
    const QString rolle = element->rolle.isEmpty() ? QStringLiteral("?") : element->rolle;
    // Tells a missing selection attribute from an empty one. A selection of placeholders was
    // cleared, not reset, so it still counts as present here.
    const QString auswahl = element->auswahl ? QStringLiteral("selAttribut-da(typ:text)")
                                             : QStringLiteral("selAttribut-fehlt");
    // Stays "?" when there is no front application or the query gets no answer, which keeps
    // unknown apart from false.
    QString manuell = QStringLiteral("?");
    if (front) {
        const auto an = co_await z.ax.aktiviert().warte(frist);
        if (an && *an) manuell = **an ? QStringLiteral("true") : QStringLiteral("false");
    }
    co_return QStringLiteral("bundle=%1 rolle=%2 %3 manualAX=%4")
        .arg(bundle, rolle, auswahl, manuell);
}

} // namespace AXKontext
