#pragma once

#include <QRect>
#include <QString>

#include <string>

// A rectangle for a failure message: "x,y w×h".
inline std::string rechteckText(const QRect& r) {
    return QStringLiteral("%1,%2 %3×%4")
        .arg(r.x())
        .arg(r.y())
        .arg(r.width())
        .arg(r.height())
        .toStdString();
}
