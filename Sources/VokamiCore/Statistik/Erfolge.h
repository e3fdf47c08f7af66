#pragma once

#include "VokamiCore/Statistik/Erfolg.h"

#include <QList>

// The fixed catalogue of 21 achievements and how counters reach them. Stateless.
namespace Erfolge {

// In display order: 17 counter achievements, then 4 special ones.
const QList<Erfolg>& katalog();

qint64 wert(Erfolg::Metrik metrik, const StatistikRoh& roh);
// Never true for a special achievement: those are reached by id (StatistikSpeicher).
bool erreicht(const Erfolg& erfolg, const StatistikRoh& roh);
double fortschritt(const Erfolg& erfolg, const StatistikRoh& roh);
// The counter achievements crossed from `alt` to `neu`, in catalogue order.
QList<Erfolg> neuErreicht(const StatistikRoh& alt, const StatistikRoh& neu);
std::optional<Erfolg> spezial(const QString& id);
// Whether the start of a transcript asks for a translation (any of the six languages).
bool istUebersetzung(const QString& text);

} // namespace Erfolge
