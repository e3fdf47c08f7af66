/*
 * Runs the permission probes and row actions as detached coroutines and publishes the newest
 * result as one Rechtestand. Each coroutine brackets its work with beginne() and ende(), whose
 * shared counter drives the busy signal. An action records its outcome in the two reading flags
 * and then starts a new probe, which hands them to Rechtestand::aus. The model may be destroyed
 * while a coroutine is suspended, so members are touched again only after a check.
 */
#include "VokamiCore/Einrichtung/OnboardingModel.h"

#include "VokamiCore/Einrichtung/Rechtepruefung.h"
#include "VokamiCore/Grundlagen/DateiLog.h"

#include <QPointer>

OnboardingModel::OnboardingModel(std::shared_ptr<Rechtepruefung> pruefung, QObject* parent)
    : QObject(parent)
    , pruefung_(std::move(pruefung)) {}

void OnboardingModel::aktualisiere() {
    // The returned task is dropped on purpose: the coroutine starts at once and runs on without
    // it.
    pruefe();
}

void OnboardingModel::fuehreAus(Rechtestand::Aktion aktion) {
    erledige(aktion);
}

void OnboardingModel::beginne() {
    // Probes and actions can overlap, so only the steps from 0 to 1 and from 1 to 0 are signalled.
    if (++laufend_ == 1) emit prueftGeaendert(true);
}

void OnboardingModel::ende() {
    if (--laufend_ == 0) emit prueftGeaendert(false);
}

QCoro::Task<> OnboardingModel::pruefe() {
    QPointer self(this);
    const std::uint64_t nummer = ++nummer_;
    // A local share keeps the probe object alive across the await, even if the model goes away
    // meanwhile.
    auto pruefung = pruefung_;
    beginne();
    try {
        auto aufgabe = pruefung->pruefe();
        const Systembefund befund = co_await aufgabe;
        if (!self) co_return;
        // An older probe that answers late must not overwrite a newer answer.
        if (nummer == nummer_) {
            stand_ = Rechtestand::aus(befund, lesenEingeschaltet_, lesenGescheitert_);
            emit geaendert();
        }
    } catch (const std::exception& e) {
        log().schreibe(QStringLiteral("FEHLER: Rechteprüfung: ") + QString::fromUtf8(e.what()));
    } catch (...) {
        log().schreibe(QStringLiteral("FEHLER: Rechteprüfung"));
    }
    // Also reached by outdated and failed probes, otherwise the counter would never return to
    // zero.
    if (self) ende();
}

QCoro::Task<> OnboardingModel::erledige(Rechtestand::Aktion aktion) {
    QPointer self(this);
    auto pruefung = pruefung_;
    beginne();
    try {
        switch (aktion) {
        case Rechtestand::Aktion::keine:
            break;
        case Rechtestand::Aktion::stummAus: {
            auto aufgabe = pruefung->hebeStummAuf();
            const bool ok = co_await aufgabe;
            // No check of self is needed here, as no member is used before the one after the
            // switch.
            if (!ok) log().schreibe(QStringLiteral("Mikrofon: Stummschaltung nicht aufgehoben"));
            break;
        }
        case Rechtestand::Aktion::toneinstellungen:
            pruefung->oeffneToneinstellungen();
            break;
        case Rechtestand::Aktion::lesenEinschalten: {
            auto aufgabe = pruefung->schalteLesenEin();
            const bool ok = co_await aufgabe;
            if (!self) co_return;
            // A success is remembered for good; a later failure sets only lesenGescheitert_.
            if (ok) lesenEingeschaltet_ = true;
            lesenGescheitert_ = !ok;
            if (!ok) log().schreibe(QStringLiteral("Bedienungshilfen: Einschalten fehlgeschlagen"));
            break;
        }
        }
    } catch (...) {
        log().schreibe(QStringLiteral("FEHLER: Rechte-Aktion"));
    }
    if (!self) co_return;
    // Ends the action before the new probe begins, so with nothing else running listeners see
    // false and then true again.
    ende();
    aktualisiere();
}
