#pragma once

#include <QString>
#include <QStringList>

class RenderUmgebung;

// The two render modes that write a numbered series of frames into a folder
// ("<folder>/frame_0000.png", …), created when missing: the HUD turning from waves into
// the ring and back, and the live pill filling word by word. A series that could not
// write every frame logs the error and counts as failed.
namespace RenderSequenzen {

// The morph value of the HUD animation at progress p = i / n.
double morph(double p);
// The level of the HUD animation at time t.
double pegel(double t);
// "<folder>/frame_<index, at least four digits>.png", joined as text.
QString dateiname(const QString& ordner, qint64 index);
// The pill's stages: empty, then one more word each, then the sentence six times.
// Words are split at U+0020 only; empty pieces are dropped.
QStringList stufen(const QString& satz);

bool hudAnim(const RenderUmgebung& umgebung, const QString& nach);
bool livebox(const RenderUmgebung& umgebung, const QString& nach);

} // namespace RenderSequenzen
