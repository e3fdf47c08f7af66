/*
 * Ties a slider and a number field together in both directions: one lambda turns the model's value
 * into a position, the other stores the position times the step.
 */
#include "Vokami/Einstellungsfenster/StufenBindung.h"

#include "Vokami/Einstellungsfenster/Bindung.h"

#include <QPointer>
#include <QSignalBlocker>
#include <QSlider>

#include <cmath>

namespace StufenBindung {

void schieber(QSlider* schieber, SettingsModel& model, SettingsModel::Feld feld, double schritt) {
    QPointer<SettingsModel> m(&model);
    Bindung::folge(model, feld, schieber, [schieber, m, feld, schritt] {
        const double stufe = m->zahl(feld) / schritt;
        // A step of zero or a NaN value gives no finite quotient, which lround cannot turn into a
        // meaningful position, so the slider goes to its minimum.
        const int wert = std::isfinite(stufe) ? int(std::lround(stufe)) : schieber->minimum();
        if (schieber->value() == wert) return;
        // Without the block the rounded position would be written back: with steps of 0.05 a
        // stored 0.32 shows at 6, and the echo would store 0.3.
        const QSignalBlocker sperre(schieber);
        schieber->setValue(wert);
    });
    QObject::connect(schieber, &QSlider::valueChanged, &model, [m, feld, schritt](int wert) {
        if (m) m->setze(feld, wert * schritt);
    });
}

} // namespace StufenBindung
