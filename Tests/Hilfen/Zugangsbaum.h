#pragma once

#include <QList>
#include <QRect>
#include <QString>

// A program's accessibility tree read from outside over AT-SPI, as a screen reader sees
// it: the test process must be on the same accessibility bus (atspi_init() done). The
// cache is dropped before each read, so a read shows the tree as it is now.
namespace Zugangsbaum {

struct Zugaengliches {
    int rolle; // AtspiRole
    QString name;
    bool aktiv;   // enabled
    QRect ort;    // on screen
    QString text; // what an editable text field holds
};

// Every showing element of the program's showing windows with this title (empty: all of
// its showing windows), the windows included, breadth first.
QList<Zugaengliches> baum(qint64 pid, const QString& fenster = {});

} // namespace Zugangsbaum
