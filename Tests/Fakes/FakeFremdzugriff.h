/*
 * Wires a real Fremdzugriff to fakes that a test can script and inspect directly.
 */
#pragma once

#include "Fakes/FakeBarrierefreiheit.h"
#include "Fakes/FakeBildschirmfoto.h"
#include "Fakes/FakeFrontanwendung.h"
#include "Fakes/FakeInjektor.h"
#include "Fakes/FakePlaner.h"
#include "Fakes/FakeZwischenablage.h"
#include "Vokami/Fremdzugriff/AblageLeihe.h"
#include "Vokami/Fremdzugriff/Fremdzugriff.h"

#include <QObject>

// Every service of Fremdzugriff as a fake, on a fake clock.
struct FakeFremdzugriff {
    FakeInjektor injektor;
    FakeZwischenablage ablage;
    AblageLeihe leihe{ablage};
    FakeFrontanwendung front;
    FakeBildschirmfoto foto;
    FakeBarrierefreiheit ax;
    FakePlaner planer;
    QObject kontext;
    // Stays last: members are built in declaration order and destroyed in reverse, so everything
    // passed in here exists first and outlives it.
    Fremdzugriff zugriff{injektor, ablage, leihe, front, foto, ax, planer, &kontext};
};
