#pragma once

#include "VokamiCore/Verarbeitung/AppEreignis.h"

#include <QString>

// The dictation pipeline's state as the user sees it (HUD, status panel).
enum class AppZustand { idle, aufnehmend, transkribierend, einfuegend };

// The legal order of states. The coordinator sets states directly; this defines
// which step may follow which. A failure always returns to idle.
AppZustand naechster(AppZustand zustand, AppEreignis ereignis);

// Text key of the state's label ("status.bereit", ...).
QString statusSchluessel(AppZustand zustand);
