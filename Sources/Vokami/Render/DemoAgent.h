#pragma once

#include <QPointF>
#include <QRectF>
#include <QString>
#include <QStringList>

class QPainter;

// The agent scene: a mock agent window with the connected servers, the user's request,
// the steps ticked off one by one and the answer typed out, centred on a point. Returns
// the window's extent.
namespace DemoAgent {

inline constexpr double breite = 660;

QRectF male(QPainter& p, QPointF mitte, double lokal, const QStringList& schritte,
            const QString& antwort);

} // namespace DemoAgent
