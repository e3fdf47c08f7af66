#pragma once

#include "Vokami/Overlays/Live/LiveAnzeige.h"

#include <QString>

#include <memory>

class Einstellungen;
class Kompositor;

// Makes the display of a style value: "insel" the island, "orb" the orb pill, anything
// else (the default "pille", the empty text, unknown values) the pill. Exact comparison
// under canonical equivalence. The display has no window yet and shows nothing.
namespace LiveAnzeigeFabrik {

std::shared_ptr<LiveAnzeige> baue(const QString& stil);
// With the settings the display reads at each show and a compositor check of its own.
std::shared_ptr<LiveAnzeige> baue(const QString& stil, const Einstellungen& einstellungen,
                                  std::shared_ptr<const Kompositor> kompositor);

} // namespace LiveAnzeigeFabrik
