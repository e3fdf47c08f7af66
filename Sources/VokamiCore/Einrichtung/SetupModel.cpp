/*
 * Holds the wizard's step and signals real changes only; setting the current step again is silent.
 */
#include "VokamiCore/Einrichtung/SetupModel.h"

SetupModel::SetupModel(std::shared_ptr<Rechtepruefung> pruefung, QObject* parent)
    : QObject(parent)
    , rechte_(std::move(pruefung)) {}

void SetupModel::setzeSchritt(int schritt) {
    if (schritt == schritt_) return;
    schritt_ = schritt;
    emit schrittGeaendert(schritt_);
}
