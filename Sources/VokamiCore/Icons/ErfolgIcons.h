#pragma once

#include <QList>
#include <QPainterPath>
#include <QRectF>
#include <QString>

// The fifteen achievement pictures by the icon names of the achievement catalogue. A name
// matches only exactly (case-sensitive, untrimmed); every other name, the empty one
// included, is the four-pointed sparkle.
namespace ErfolgIcons {

using Form = QPainterPath (*)(const QRectF&);

struct Eintrag {
    QString name; // the catalogue's icon name, e.g. "pokal"
    Form form;
};

// The fourteen named pictures in lookup order (the sparkle is the default, not listed).
const QList<Eintrag>& benannte();
Form form(const QString& name);

} // namespace ErfolgIcons
