/*
 * Keeps the set of providers that hold a key and derives from it whether dictation runs over the
 * user's own provider. auffrischen() reads the set on a worker and takes the answer over on the
 * main thread, while schluesselGeaendert() changes it directly. Both paths, and a change of the
 * chosen provider in the model, end in berechneByokDiktatAktiv().
 */
#include "Vokami/Einstellungsfenster/SeitenKontext.h"

#include "Vokami/Einstellungsfenster/SettingsModel.h"
#include "VokamiCore/Einstellungen/SchluesselTresor.h"
#include "VokamiCore/Verarbeitung/BYOKProviderKatalog.h"

#include <QFutureWatcher>
#include <QtConcurrent/QtConcurrentRun>

namespace {

// Which catalogue providers hold a key; runs on a worker.
std::set<QString> liesSchluessel(const QStringList& provider) {
    std::set<QString> da;
    for (const QString& id : provider) {
        const auto key = SchluesselTresor::lade(id);
        // An empty stored key counts as none.
        if (key && !key->isEmpty()) da.insert(id);
    }
    return da;
}

} // namespace

SeitenKontext::SeitenKontext(SettingsModel& model, Konto& konto, std::function<void()> onLogin,
                             SeitenAktionen::Dienste dienste)
    : model_(model)
    , konto_(konto)
    , onLogin_(std::move(onLogin))
    , aktionen_(model, std::move(dienste)) {
    connect(&model_, &SettingsModel::geaendert, this, [this](SettingsModel::Feld f) {
        if (f == SettingsModel::Feld::byokDiktatProvider) berechneByokDiktatAktiv();
    });
}

void SeitenKontext::auffrischen() {
    QStringList provider;
    for (const BYOKProvider& p : BYOKProviderKatalog::alle())
        if (p.brauchtKey) provider.append(p.id);
    // Numbers the readings: if a second showing starts reading 2 while reading 1 still runs, the
    // answer to 1 no longer matches lesung_ and is dropped.
    const int lesung = ++lesung_;
    waehrendLesen_.clear();
    auto* waechter = new QFutureWatcher<std::set<QString>>(this);
    connect(waechter, &QFutureWatcherBase::finished, this, [this, waechter, lesung] {
        waechter->deleteLater();
        if (lesung != lesung_) return; // a newer showing reads again
        mitSchluessel_ = waechter->result();
        // The worker may have looked at a provider before the user changed its key. If it found no
        // key and one was saved meanwhile, the entry true puts the provider back in.
        for (const auto& [id, da] : waehrendLesen_) {
            if (da)
                mitSchluessel_.insert(id);
            else
                mitSchluessel_.erase(id);
        }
        waehrendLesen_.clear();
        schluesselBekannt_ = true;
        // Recomputed before the signal, so listeners to schluesselGelesen() read a current
        // byokDiktatAktiv().
        berechneByokDiktatAktiv();
        emit schluesselGelesen();
    });
    // Set after connecting, so that a quick finish is not missed.
    waechter->setFuture(QtConcurrent::run(liesSchluessel, provider));
}

void SeitenKontext::schluesselGeaendert(const QString& provider, bool vorhanden) {
    if (vorhanden)
        mitSchluessel_.insert(provider);
    else
        mitSchluessel_.erase(provider);
    waehrendLesen_[provider] = vorhanden;
    erhoeheKeyRefresh();
}

void SeitenKontext::erhoeheKeyRefresh() {
    ++keyRefresh_;
    emit keyRefreshGeaendert(keyRefresh_);
    berechneByokDiktatAktiv();
}

void SeitenKontext::berechneByokDiktatAktiv() {
    bool aktiv = false;
    const QString id = model_.text(SettingsModel::Feld::byokDiktatProvider);
    if (!id.isEmpty()) {
        // An id the catalogue does not know stays inactive; a provider that needs no key is active
        // without one.
        if (const auto p = BYOKProviderKatalog::finde(id))
            aktiv = !p->brauchtKey || mitSchluessel_.count(p->id) > 0;
    }
    if (aktiv == byokDiktatAktiv_) return;
    byokDiktatAktiv_ = aktiv;
    emit byokDiktatAktivGeaendert(aktiv);
}
