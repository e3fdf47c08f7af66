#pragma once

#include "EchtesProgramm.h"
#include "Fakes/FakeGeheimnisSpeicher.h"
#include "Vokami/Einstellungsfenster/Kategorie.h"
#include "Vokami/Einstellungsfenster/SettingsModel.h"
#include "Vokami/Einstellungsfenster/SettingsView.h"
#include "VokamiCore/Einstellungen/SchluesselTresor.h"
#include "VokamiCore/Konto/Konto.h"
#include "VokamiCore/Konto/TokenSpeicher.h"

#include <QCoreApplication>
#include <QImage>
#include <QJsonValue>
#include <QLabel>
#include <QRect>
#include <QUrl>

#include <functional>
#include <memory>

class QScrollArea;
class TastenZeile;

// The settings window as the program builds it, for where its controls lie.
struct EinstellungsKopie {
    explicit EinstellungsKopie(std::shared_ptr<Speicher> speicher)
        : model(std::move(speicher), nullptr, [] { return false; }) {}

    // The page, chosen and laid out as the window shows it.
    template <typename Seite> Seite* seite(Kategorie k) {
        view.waehle(k);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
        return qobject_cast<Seite*>(view.seite(k));
    }

    // Where a control lies in the window.
    QRect ort(const QWidget* w) const { return {w->mapTo(&view, QPoint()), w->size()}; }

    // Where each page shows its title; the pages below may move on their own (the HUD
    // page's preview does).
    QRect titelZeile() const {
        const QWidget* titel = view.seitenTitel(Kategorie::tasten);
        return {210, titel->mapTo(&view, QPoint()).y(), 1000 - 210, titel->height()};
    }

    // Pages read the key store while they are built: a fake one for the copy's lifetime.
    struct Tresorattrappe {
        Tresorattrappe() {
            SchluesselTresor::installiere(std::make_unique<FakeGeheimnisSpeicher>());
        }
        ~Tresorattrappe() { SchluesselTresor::installiere(nullptr); }
    };

    Tresorattrappe tresor;
    SettingsModel model;
    Konto konto{{std::make_shared<TokenSpeicher>(std::make_unique<FakeGeheimnisSpeicher>()),
                 [] { return QUrl(QStringLiteral("http://127.0.0.1:9")); },
                 nullptr,
                 {}}};
    SettingsView view{model, konto, [] {}, {}};
};

// The real program's settings window, opened as a user opens it and driven with real X
// input; where its controls lie is learnt from an EinstellungsKopie over the same settings.
class Einstellungsfenster : public EchtesProgramm {
protected:
    // The settings window as a user opens it: the status panel's button.
    Fenster oeffneEinstellungen();
    // The same, and fensterKopie built over vorlage and laid out at the window's size.
    void oeffne(Fenster& fenster);

    // Opens the window and shows page `k` reached from another page, as a user goes there;
    // null after a failure.
    template <typename Seite> Seite* oeffneUeberUmweg(Fenster& fenster, Kategorie k) {
        oeffneSeiteUeberUmweg(fenster, k);
        if (HasFatalFailure()) return nullptr;
        return fensterKopie->seite<Seite>(k);
    }

    // Shows a page by a click on its sidebar row.
    void zeige(const Fenster& fenster, EinstellungsKopie& kopie, Kategorie k);

    // Clicks a hotkey row's change button and waits until the row shows that it waits for a
    // key. ohneAufnahme, when given, receives the row's text as it was before (textVon).
    void nimmAufIn(const Fenster& fenster, EinstellungsKopie& kopie, const TastenZeile* zeile,
                   QImage* ohneAufnahme = nullptr);
    // A hotkey row left of its buttons: it changes only when the row's key or request does,
    // not with a button's pressed or hovered look.
    static QRect textVon(const EinstellungsKopie& kopie, const TastenZeile* zeile);
    // Presses `taste` while a row records and waits until the settings file's `schluessel`
    // holds something other than `alt`.
    void nimmTasteAuf(const QString& taste, const QString& schluessel, const QJsonValue& alt);

    // Until the screen shows in `ort` (window coordinates) what `sollBild` gives, within the
    // picture tolerance: a channel off by more than 8 in at most one pixel in a thousand.
    // On failure both pictures are written to bildvergleich/ for a look.
    void erwarteBild(const Fenster& fenster, const QRect& ort,
                     const std::function<QImage()>& sollBild, const QString& name);

    // Turns the wheel both ways over every slider, spin box and combo box of the shown page,
    // the pointer resting on each: first those the top of the page shows, then, scrolled to
    // its end, the rest. Two steps away and two back leave the page where it was whether
    // the wheel scrolled it or not. Ends at the top of the page.
    void dreheRadUeberReglern(const Fenster& fenster, EinstellungsKopie& kopie, QWidget* seite);

    // Scrolls the shown page to its end or its top with the wheel beside its content, and
    // the copy's page the same way.
    void rolle(const Fenster& fenster, EinstellungsKopie& kopie, QWidget* seite, bool ansEnde);

    // The scroll area a control lies in.
    static QScrollArea* rollbereichVon(QWidget* w);

    // The copy oeffne built, once the program runs with its settings.
    std::unique_ptr<EinstellungsKopie> fensterKopie;

private:
    void oeffneSeiteUeberUmweg(Fenster& fenster, Kategorie k);
};
