/*
 * Turns the model's JSON arguments into calendar calls and the results into German sentences for
 * the model. Each tool is a coroutine that checks and clamps its arguments first; the two that add
 * something then await the user's consent, and only after a yes does imFaden() run the calendar
 * call on a worker thread. The calendar travels as a shared pointer, from the tool into the
 * coroutine and on into the worker's lambda, so it lives until the last of them is done. Refused
 * access, failure and a user's no each come back as a result of their own.
 */
#include "Vokami/Agent/KalenderWerkzeuge.h"

#include "Plattform/Kalender.h"
#include "Vokami/Agent/Werkzeugbau.h"
#include "VokamiCore/Agent/IsoDatum.h"
#include "VokamiCore/Agent/Werkzeuge.h"
#include "VokamiCore/Texte/Texte.h"

#include <QCoro/QCoroFuture>
#include <QJsonValue>
#include <QLocale>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>

namespace KalenderWerkzeuge {
namespace {

constexpr int tageStandard = 7;
constexpr int tageHoechstens = 30;
// Caps the lines returned to the model, separately from the span of days asked for.
constexpr int termineHoechstens = 30;
constexpr int dauerStandard = 60;

using Werkzeugbau::baue;
using Werkzeugbau::text;
using Werkzeugbau::zitat;

// An integer argument; any other type counts as missing.
std::optional<qint64> ganzzahl(const QJsonObject& a, const char* schluessel) {
    const QJsonValue v = a.value(QLatin1String(schluessel));
    if (!v.isDouble()) return std::nullopt;
    const double d = v.toDouble();
    // JSON numbers arrive as doubles, and the round trip through an integer finds fractions: 7.0
    // gives 7, while 7.5 counts as missing and the caller's default applies.
    if (d != static_cast<double>(static_cast<qint64>(d))) return std::nullopt;
    return static_cast<qint64>(d);
}

// For the question: the user reads it in the interface language.
QString langesDatum(const QDateTime& d) {
    const QLocale l = Texte::gebietsschema();
    return l.toString(d.date(), QLocale::LongFormat) + u' ' +
           l.toString(d.time(), QLocale::ShortFormat);
}

QString kurzesDatum(const QDateTime& d) {
    // The default locale, unlike langesDatum(): this text goes into the tool's result, not into
    // the question.
    const QLocale l;
    return l.toString(d.date(), QLocale::ShortFormat) + u' ' +
           l.toString(d.time(), QLocale::ShortFormat);
}

// Moves the work into the thread pool and suspends until its result is there, so the main thread's
// event loop keeps running. `f` outlives the caller's statement and should therefore own what it
// captures.
template <typename T, typename F> QCoro::Task<T> imFaden(F f) {
    QFuture<T> zukunft = QtConcurrent::run(std::move(f));
    co_return co_await zukunft;
}

QCoro::Task<Werkzeugausgabe> termine(std::shared_ptr<Kalender> kalender, QJsonObject a) {
    // The default comes before the clamp: a missing value gives 7, 0 gives 1 and 90 gives 30.
    const int tage = static_cast<int>(
        std::clamp<qint64>(ganzzahl(a, "tage").value_or(tageStandard), 1, tageHoechstens));
    const QDateTime jetzt = QDateTime::currentDateTime();
    // The span starts now, not at midnight: 7 days are 604,800 seconds from this moment.
    const QDateTime bis = jetzt.addSecs(qint64{tage} * 86'400);
    auto lesen = imFaden<std::optional<QList<Termin>>>(
        [kalender, jetzt, bis] { return kalender->termine(jetzt, bis); });
    const std::optional<QList<Termin>> liste = co_await std::move(lesen);
    // No list at all means access was not granted; an empty list is an ordinary answer and is
    // reported as success below.
    if (!liste)
        co_return Werkzeugausgabe::fehler(QStringLiteral("Kalender-Zugriff nicht erteilt."));
    if (liste->isEmpty())
        co_return Werkzeugausgabe::ok(
            QStringLiteral("Keine Termine in den nächsten %1 Tagen.").arg(tage));
    QStringList zeilen;
    const QLocale l;
    // Takes the first 30 in the order the calendar delivers them; the rest are dropped without a
    // note.
    for (const Termin& t : liste->mid(0, termineHoechstens))
        zeilen << l.toString(t.start.toLocalTime(), QStringLiteral("ddd dd.MM. HH:mm")) +
                      QStringLiteral(" — ") +
                      (t.titel.isEmpty() ? QStringLiteral("(ohne Titel)") : t.titel);
    co_return Werkzeugausgabe::ok(zeilen.join(u'\n'));
}

QCoro::Task<Werkzeugausgabe> terminNeu(Bestaetiger bestaetige, std::shared_ptr<Kalender> kalender,
                                       QJsonObject a) {
    const auto titel = text(a, "titel");
    const auto startText = text(a, "start");
    const std::optional<QDateTime> start =
        startText ? IsoDatum::lies(*startText) : std::optional<QDateTime>();
    // A start that is missing and one that cannot be read end alike here, before the user is
    // bothered with a question.
    if (!titel || !start)
        co_return Werkzeugausgabe::fehler(QStringLiteral("Titel/Startzeit unklar."));
    // Clamped before asking, so the question shows the length that will be saved: missing gives
    // 60, 2 gives 5, and the upper end of 1440 minutes is one day.
    const int minuten = static_cast<int>(
        std::clamp<qint64>(ganzzahl(a, "dauer_minuten").value_or(dauerStandard), 5, 1440));
    // One pass over the pattern: a title holding "%2" stays as it is.
    auto frage = bestaetige(
        Bestaetigungsfrage(Texte::text(QStringLiteral("bestaetigung.frage.termin"))
                               .arg(*titel, langesDatum(*start), QString::number(minuten))));
    const bool ja = co_await std::move(frage);
    // A no is a valid outcome, not an error: the model learns that nothing was created.
    if (!ja)
        co_return Werkzeugausgabe::ok(
            QStringLiteral("Vom Nutzer abgebrochen — kein Termin angelegt."));
    const QDateTime beginn = *start;
    const QString t = *titel;
    // Everything is captured by value, since the lambda runs on another thread. The calendar takes
    // an end rather than a length: 90 minutes become 5400 seconds after the start.
    auto anlegen = imFaden<Kalender::Ergebnis>([kalender, t, beginn, minuten] {
        return kalender->legeTerminAn(t, beginn, beginn.addSecs(qint64{minuten} * 60));
    });
    const Kalender::Ergebnis e = co_await std::move(anlegen);
    // The two failures are told apart for the model; any other outcome falls through to the
    // success message.
    if (e == Kalender::Ergebnis::keinZugang)
        co_return Werkzeugausgabe::fehler(QStringLiteral("Kalender-Zugriff nicht erteilt."));
    if (e == Kalender::Ergebnis::fehlgeschlagen)
        co_return Werkzeugausgabe::fehler(
            QStringLiteral("Termin konnte nicht gespeichert werden."));
    co_return Werkzeugausgabe::ok(QStringLiteral("Termin angelegt: ") + zitat(t) +
                                  QStringLiteral(" am ") + kurzesDatum(beginn) +
                                  QStringLiteral(" (%1 Min).").arg(minuten));
}

QCoro::Task<Werkzeugausgabe> aufgabeNeu(Bestaetiger bestaetige, std::shared_ptr<Kalender> kalender,
                                        QJsonObject a) {
    // A missing title and an empty one fall together here, so one check covers both.
    const QString titel = text(a, "titel").value_or(QString());
    if (titel.isEmpty()) co_return Werkzeugausgabe::fehler(QStringLiteral("Kein Titel."));
    auto frage = bestaetige(Bestaetigungsfrage(
        Texte::text(QStringLiteral("bestaetigung.frage.erinnerung")).arg(titel)));
    const bool ja = co_await std::move(frage);
    if (!ja)
        co_return Werkzeugausgabe::ok(
            QStringLiteral("Vom Nutzer abgebrochen — keine Erinnerung angelegt."));
    const std::optional<QDateTime> faellig = IsoDatum::lies(text(a, "faellig").value_or(QString()));
    auto anlegen = imFaden<Kalender::Ergebnis>(
        [kalender, titel, faellig] { return kalender->legeAufgabeAn(titel, faellig); });
    const Kalender::Ergebnis e = co_await std::move(anlegen);
    if (e == Kalender::Ergebnis::keinZugang)
        co_return Werkzeugausgabe::fehler(QStringLiteral("Erinnerungs-Zugriff nicht erteilt."));
    if (e == Kalender::Ergebnis::fehlgeschlagen)
        co_return Werkzeugausgabe::fehler(
            QStringLiteral("Erinnerung konnte nicht gespeichert werden."));
    co_return Werkzeugausgabe::ok(QStringLiteral("Erinnerung angelegt: ") + zitat(titel) + u'.');
}

} // namespace

// The tool's closure holds its own share of the calendar, so it can be called for as long as the
// tool exists.
Werkzeug termineAbfragen(std::shared_ptr<Kalender> kalender) {
    return baue(Werkzeuge::termineSpec(),
                [kalender](QJsonObject a) { return termine(kalender, std::move(a)); });
}

// Both the consent callback and the calendar are copied into the closure and again into each
// call's coroutine, which may still be waiting for the user after the call has returned.
Werkzeug terminAnlegen(Bestaetiger bestaetige, std::shared_ptr<Kalender> kalender) {
    return baue(Werkzeuge::terminAnlegenSpec(), [bestaetige, kalender](QJsonObject a) {
        return terminNeu(bestaetige, kalender, std::move(a));
    });
}

Werkzeug erinnerungAnlegen(Bestaetiger bestaetige, std::shared_ptr<Kalender> kalender) {
    return baue(Werkzeuge::erinnerungSpec(), [bestaetige, kalender](QJsonObject a) {
        return aufgabeNeu(bestaetige, kalender, std::move(a));
    });
}

} // namespace KalenderWerkzeuge
