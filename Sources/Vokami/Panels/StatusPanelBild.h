#pragma once

#include "Vokami/Malen/Uebergang.h"
#include "Vokami/Panels/HoverInfo.h"
#include "Vokami/Panels/StatusPanelZiel.h"
#include "VokamiCore/Statistik/StatistikWerte.h"
#include "VokamiCore/Verarbeitung/AppZustand.h"
#include "VokamiCore/Verlauf/VerlaufEintrag.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

// Everything the status panel draws at one moment: the state fixed when it opened, the
// two switches, the figures and newest results the stores hold now, and the pointer's
// hover moves. The painter reads nothing else.
struct StatusPanelBild {
    AppZustand zustand = AppZustand::idle;
    QString diktatKuerzel;
    QString aktionKuerzel;
    bool dsgvo = true;
    bool glas = true;
    bool solide = false; // no compositor: the background is drawn opaque
    StatistikWerte werte;
    QString schreibfehler;         // why the settings could not be saved; empty when they were
    QList<VerlaufEintrag> zuletzt; // at most two, newest first
    QStringList hinweise;          // warnings under the head, e.g. a refused address

    // One move per target, 0 at rest and 1 hovered (ease-out over 0.12 s).
    std::vector<Uebergang> hover = std::vector<Uebergang>(
        std::size_t(StatusPanelZiel::anzahl),
        Uebergang(Uebergang::Zeitkurve{Uebergang::Zeitkurve::Art::easeOut, HoverInfo::dauer}));

    const Uebergang& hoverVon(StatusPanelZiel z) const { return hover[std::size_t(z)]; }
    Uebergang& hoverVon(StatusPanelZiel z) { return hover[std::size_t(z)]; }
};
