#pragma once

#include "Vokami/Agent/DateiWerkzeuge.h"
#include "Vokami/Agent/Werkzeugumfeld.h"

#include <QHash>
#include <QString>

#include <memory>

class Barrierefreiheit;
class Einfueger;
class Frontanwendung;
class Kalender;
class Schutzindex;
class Zwischenablage;

// The desktop services the capability groups' tools work over, owned by the program for
// its whole run (the calendar is shared with the tools).
struct LinuxDienste {
    Barrierefreiheit& ax;
    Frontanwendung& front;
    Zwischenablage& ablage;
    Einfueger& einfueger;
    std::shared_ptr<Kalender> kalender;
    DateiWerkzeuge::Oeffner oeffne; // a file or folder in its default application
    // What the protected places hold, kept current for the whole run.
    std::shared_ptr<Schutzindex> schutzindex;
};

// The factories of the files, calendar, shortcuts, desktop-control and shell tools by
// tool name, as the tool box assembly looks them up.
namespace LinuxWerkzeuge {
QHash<QString, WerkzeugFabrik> fabriken(LinuxDienste d);
// The files group alone (part of `fabriken`): each tool gets the run's confirmation gate
// and the index of the protected places shared by all runs.
QHash<QString, WerkzeugFabrik> dateiFabriken(DateiWerkzeuge::Oeffner oeffne,
                                             std::shared_ptr<Schutzindex> index);
} // namespace LinuxWerkzeuge
