#pragma once

#include "Vokami/Einstellungsfenster/SettingsModel.h"

class QSlider;

// A slider over whole steps that edits a number field in units of `schritt`: position n
// stands for n × schritt. The model's value is shown at the nearest step; only the user's
// moves write (position × schritt), so loading never stores a rounded value.
namespace StufenBindung {

void schieber(QSlider* schieber, SettingsModel& model, SettingsModel::Feld feld, double schritt);

} // namespace StufenBindung
