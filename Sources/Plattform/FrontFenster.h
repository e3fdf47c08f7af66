#pragma once

#include <QRect>
#include <QString>

#include <QtGlobal>

// A top-level window of the front application.
struct FrontFenster {
    quint64 fenster = 0;
    QString klasse; // WM_CLASS res_class, e.g. "firefox", "XTerm"
    QString name;   // WM_CLASS res_name
    qint64 pid = 0; // _NET_WM_PID, 0 when unknown
    QString titel;
    QRect rahmen; // in root coordinates
    bool sichtbar = false;
};
