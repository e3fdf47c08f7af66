#pragma once

#include "Plattform/X11/EigeneEingabe.h"
#include "Plattform/X11/QtBildschirmfoto.h"
#include "Plattform/X11/QtZwischenablage.h"
#include "Plattform/X11/X11Frontanwendung.h"
#include "Plattform/X11/X11Injektor.h"
#include "Vokami/Fremdzugriff/AblageLeihe.h"
#include "Vokami/Fremdzugriff/Fremdzugriff.h"
#include "VokamiCore/Grundlagen/Planer.h"

#include <QObject>

#include <memory>

class Barrierefreiheit;

// The real Linux services on the test's X server, with the accessibility reader a test
// passes in (a real one needs the accessibility bus).
struct EchterFremdzugriff {
    explicit EchterFremdzugriff(Barrierefreiheit& ax)
        : zugriff{injektor, ablage, leihe, front, foto, ax, planer, &kontext} {}
    EigeneEingabe eigene;
    X11Injektor injektor{eigene, {}};
    QtZwischenablage ablage;
    AblageLeihe leihe{ablage};
    X11Frontanwendung front;
    QtBildschirmfoto foto;
    QtPlaner planer;
    QObject kontext;
    Fremdzugriff zugriff;
};
