#pragma once

#include <QList>
#include <QPainterPath>
#include <QRectF>
#include <QString>

// The interface icon shapes in one list, in gallery order: what a gallery, a render of
// all icons and the tests walk through. Each entry's path function is the shape's own.
namespace VokamiIcons {

using Form = QPainterPath (*)(const QRectF&);

struct Eintrag {
    QString name; // the type's name, e.g. "IconMic"
    Form form;
};

const QList<Eintrag>& alle();

} // namespace VokamiIcons
