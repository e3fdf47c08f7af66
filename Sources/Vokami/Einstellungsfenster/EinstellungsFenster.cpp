#include "Vokami/Einstellungsfenster/EinstellungsFenster.h"

#include "Vokami/Einstellungsfenster/SettingsModel.h"
#include "Vokami/Einstellungsfenster/SettingsView.h"

#include <QPointer>

namespace EinstellungsFenster {

FensterController::Bauplan bauplan(SettingsModel& model, Konto& konto,
                                   std::function<void()> onLogin, SeitenAktionen::Dienste dienste) {
    QPointer<SettingsModel> m(&model);
    FensterController::Bauplan plan;
    plan.baue = [m, &konto, onLogin = std::move(onLogin),
                 dienste = std::move(dienste)]() -> std::unique_ptr<QWidget> {
        if (!m) return nullptr;
        return std::make_unique<SettingsView>(*m, konto, onLogin, dienste);
    };
    plan.auffrischen = [m](QWidget& fenster) {
        if (m) m->lade();
        if (auto* view = qobject_cast<SettingsView*>(&fenster)) view->auffrischen();
    };
    return plan;
}

} // namespace EinstellungsFenster
