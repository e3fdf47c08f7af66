#pragma once

#include "Vokami/Einstellungsfenster/SeitenAktionen.h"

#include <QObject>
#include <QStringList>

#include <functional>
#include <map>
#include <set>

class Konto;
class SettingsModel;

// What the pages of the settings window share: the run's model and account, the page
// actions, the view state of the own-key card and the capabilities page, and which catalogue
// providers hold a key. The pages hold this, not the window, so the window can build them.
// Lasts as long as the window. Main thread.
class SeitenKontext : public QObject {
    Q_OBJECT
public:
    // View state the own-key card and the capabilities page share.
    struct Zustand {
        QString byokKey;
        QString byokKeyProvider;
        QStringList agentModelle;
        QStringList diktatModelle;
        bool zeigeFastConfirm = false;
    };

    SeitenKontext(SettingsModel& model, Konto& konto, std::function<void()> onLogin,
                  SeitenAktionen::Dienste dienste);

    SettingsModel& model() const { return model_; }
    Konto& konto() const { return konto_; }
    const std::function<void()>& onLogin() const { return onLogin_; }
    SeitenAktionen& aktionen() { return aktionen_; }
    Zustand zustand;

    // Every showing, after the model was loaded: reads which catalogue providers hold a key,
    // on a worker (the secret store may block), then updates byokDiktatAktiv.
    void auffrischen();
    // The own-key card after saving or deleting a key: updates the presence and raises
    // keyRefresh.
    void schluesselGeaendert(const QString& provider, bool vorhanden);
    void erhoeheKeyRefresh();
    qint64 keyRefresh() const { return keyRefresh_; }
    // Dictation runs over the user's own provider: chosen, known, and keyed if it needs one.
    bool byokDiktatAktiv() const { return byokDiktatAktiv_; }
    // True once the presence of the keys is known after the last showing.
    bool schluesselBekannt() const { return schluesselBekannt_; }
    // Whether a key is known to be stored for the catalogue provider.
    bool hatSchluessel(const QString& provider) const { return mitSchluessel_.count(provider) > 0; }

signals:
    void keyRefreshGeaendert(qint64 wert);
    void byokDiktatAktivGeaendert(bool aktiv);
    // The key presence was read after a showing.
    void schluesselGelesen();

private:
    void berechneByokDiktatAktiv();

    SettingsModel& model_;
    Konto& konto_;
    std::function<void()> onLogin_;
    SeitenAktionen aktionen_;
    qint64 keyRefresh_ = 0;
    bool byokDiktatAktiv_ = false;
    bool schluesselBekannt_ = false;
    std::set<QString> mitSchluessel_;
    // Saves and deletes while the worker reads; applied over its answer.
    std::map<QString, bool> waehrendLesen_;
    int lesung_ = 0;
};
