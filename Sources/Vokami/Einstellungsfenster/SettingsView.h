#pragma once

#include "Vokami/Einstellungsfenster/Kategorie.h"
#include "Vokami/Einstellungsfenster/SeitenKontext.h"
#include "Vokami/Overlays/Glas/GlasFlaeche.h"

#include <array>
#include <functional>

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
    SettingsView(SettingsModel& model, Konto& konto, std::function<void()> onLogin,
                 SeitenAktionen::Dienste dienste, QWidget* parent = nullptr);
    ~SettingsView() override;

    // What the pages share.
    SeitenKontext& kontext() { return kontext_; }

    Kategorie auswahl() const { return auswahl_; }
    // The sidebar's tap: shows the page (building it the first time).
    void waehle(Kategorie kategorie);

    NavZeile* navZeile(Kategorie kategorie) const;
    // The page's content, or null before its first selection.
    QWidget* seite(Kategorie kategorie) const;
    QLabel* seitenTitel(Kategorie kategorie) const;
    QList<QLabel*> gruppenTitel() const { return gruppen_; }

signals:
    void auswahlGeaendert(Kategorie kategorie);

private:
    QWidget* baueSeitenleiste();

    SeitenKontext kontext_;
    Kategorie auswahl_ = Kategorie::tasten;
    QStackedWidget* stapel_ = nullptr;
    QList<QLabel*> gruppen_;
    std::array<NavZeile*, Kategorie::anzahl> zeilen_{};
    std::array<QWidget*, Kategorie::anzahl> seiten_{};
    std::array<QWidget*, Kategorie::anzahl> rahmen_{};
    std::array<QLabel*, Kategorie::anzahl> titel_{};
};
