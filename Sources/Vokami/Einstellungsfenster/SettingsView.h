#pragma once

#include "Vokami/Einstellungsfenster/Kategorie.h"
#include "Vokami/Einstellungsfenster/SeitenAktionen.h"
#include "Vokami/Overlays/GlasFlaeche.h"

#include <QStringList>

#include <array>
#include <functional>
#include <set>

class Konto;
class NavZeile;
class QLabel;
class QStackedWidget;
class SettingsModel;

// The settings window's content: a sidebar of the thirteen pages in five groups beside the
// chosen page. Pages are built on their first selection (Seiten::baue) and kept; a page
// without a builder shows its title. The view state (chosen page, update status, own-key
// entry, key presence) lasts as long as the window. Main thread.
class SettingsView : public GlasFlaeche {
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

    SettingsView(SettingsModel& model, Konto& konto, std::function<void()> onLogin,
                 SeitenAktionen::Dienste dienste, QWidget* parent = nullptr);
    ~SettingsView() override;

    SettingsModel& model() const { return model_; }
    Konto& konto() const { return konto_; }
    const std::function<void()>& onLogin() const { return onLogin_; }
    SeitenAktionen& aktionen() { return aktionen_; }
    Zustand zustand;

    Kategorie auswahl() const { return auswahl_; }
    // The sidebar's tap: shows the page (building it the first time).
    void waehle(Kategorie kategorie);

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

    NavZeile* navZeile(Kategorie kategorie) const;
    // The page's content, or null before its first selection.
    QWidget* seite(Kategorie kategorie) const;
    QLabel* seitenTitel(Kategorie kategorie) const;
    QList<QLabel*> gruppenTitel() const { return gruppen_; }

signals:
    void auswahlGeaendert(Kategorie kategorie);
    void keyRefreshGeaendert(qint64 wert);
    void byokDiktatAktivGeaendert(bool aktiv);
    // The key presence was read after a showing.
    void schluesselGelesen();

private:
    QWidget* baueSeitenleiste();
    void berechneByokDiktatAktiv();

    SettingsModel& model_;
    Konto& konto_;
    std::function<void()> onLogin_;
    SeitenAktionen aktionen_;
    Kategorie auswahl_ = Kategorie::tasten;
    qint64 keyRefresh_ = 0;
    bool byokDiktatAktiv_ = false;
    bool schluesselBekannt_ = false;
    std::set<QString> mitSchluessel_;
    // Saves and deletes while the worker reads; applied over its answer.
    std::map<QString, bool> waehrendLesen_;
    int lesung_ = 0;
    QStackedWidget* stapel_ = nullptr;
    QList<QLabel*> gruppen_;
    std::array<NavZeile*, Kategorie::anzahl> zeilen_{};
    std::array<QWidget*, Kategorie::anzahl> seiten_{};
    std::array<QWidget*, Kategorie::anzahl> rahmen_{};
    std::array<QLabel*, Kategorie::anzahl> titel_{};
};
