/*
 * Connects the settings model to the window controller. bauplan supplies the functions that create
 * and refresh the settings window, and verdrahteHotkeyAufnahme fills the model's recording
 * callbacks so that they start a recording in the controller and write its outcome back. Model and
 * controller are held through QPointer, so a callback that runs after one is gone skips it.
 */
#include "Vokami/Einstellungsfenster/EinstellungsFenster.h"

#include "Vokami/Einstellungsfenster/SettingsModel.h"
#include "Vokami/Einstellungsfenster/SettingsView.h"

#include <QPointer>

namespace EinstellungsFenster {

FensterController::Bauplan bauplan(SettingsModel& model, Konto& konto,
                                   std::function<void()> onLogin, SeitenAktionen::Dienste dienste) {
    QPointer<SettingsModel> m(&model);
    FensterController::Bauplan plan;
    // konto is captured by reference and must outlive the plan. onLogin and dienste stay in the
    // closure and are passed on at each call, so baue can run more than once.
    plan.baue = [m, &konto, onLogin = std::move(onLogin),
                 dienste = std::move(dienste)]() -> std::unique_ptr<QWidget> {
        if (!m) return nullptr;
        return std::make_unique<SettingsView>(*m, konto, onLogin, dienste);
    };
    plan.auffrischen = [m](QWidget& fenster) {
        // The model is reloaded first, so that the view refreshes from current values.
        if (m) m->lade();
        if (auto* view = qobject_cast<SettingsView*>(&fenster)) view->kontext().auffrischen();
    };
    return plan;
}

void verdrahteHotkeyAufnahme(FensterController& fenster, SettingsModel& model) {
    using Feld = SettingsModel::Feld;
    using HotkeyZiel = FensterController::HotkeyZiel;
    QPointer<FensterController> self(&fenster);
    QPointer<SettingsModel> m(&model);
    // Makes one recording callback per target; the targets differ only in the name field and the
    // flag field they write.
    const auto aufnahme = [self, m](HotkeyZiel ziel, Feld name, Feld flag) {
        return [self, m, ziel, name, flag] {
            if (!self) return;
            self->nimmHotkeyAuf(
                ziel,
                [m, name](const QString& n) {
                    if (m) m->setze(name, n);
                },
                [m, flag] {
                    if (m) m->setze(flag, false);
                },
                [m](const QString& taste) {
                    if (m) m->setze(Feld::aufnahmeAbgelehnt, taste);
                });
        };
    };
    model.onAufnehmen = aufnahme(HotkeyZiel::diktat, Feld::hotkeyName, Feld::nimmtAuf);
    model.onAktionAufnehmen = aufnahme(HotkeyZiel::aktion, Feld::aktionName, Feld::nimmtAktionAuf);
    model.onLockAufnehmen = aufnahme(HotkeyZiel::lock, Feld::lockName, Feld::nimmtLockAuf);
    model.onRohtextAufnehmen =
        aufnahme(HotkeyZiel::rohtext, Feld::rohtextName, Feld::nimmtRohtextAuf);
    model.onRohtextLoeschen = [self, m] {
        if (!self) return;
        // The controller drops the hotkey first, then the model's name is emptied to match.
        self->loescheRohtextHotkey();
        if (m) m->setze(Feld::rohtextName, QString());
    };
}

} // namespace EinstellungsFenster
