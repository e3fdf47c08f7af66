#pragma once

#include "Vokami/Malen/Farben.h"
#include "Vokami/Panels/VerlaufKarte.h"
#include "VokamiCore/Statistik/StatistikWerte.h"
#include "VokamiCore/Verlauf/VerlaufEintrag.h"

#include <QHash>
#include <QList>
#include <QUuid>

#include <optional>

// Everything the history window draws at one moment; the painter reads nothing else.
struct GlasVerlaufBild {
    // What the pointer is on.
    struct Ziel {
        enum class Art { leeren, schliessen, kopf, karte } art;
        QUuid id;                                                // karte only
        VerlaufKarte::Knopf knopf = VerlaufKarte::Knopf::lernen; // karte only
        bool operator==(const Ziel&) const = default;
    };

    QList<VerlaufEintrag> eintraege;
    std::optional<QUuid> hervorID;
    StatistikWerte werte;
    QColor akzent = Farben::srgb(0.49, 0.84, 1.0);
    bool knoepfe = true; // header buttons and drag area (off for the still render)
    bool solide = false; // no compositor, or a still render
    double scroll = 0;   // list offset from its top
    QHash<QUuid, VerlaufKarte::Zustand> karten;
    double eingang = 1; // entrance spring: 0 below and small, 1 in place
    double statistikAn = 1;
    double statistikAtem = 1;
    std::optional<Ziel> hover;
    // The part a paint renews (empty: all): what lies wholly outside it may be skipped.
    QRectF bereich;

    VerlaufKarte::Zustand karte(const QUuid& id) const { return karten.value(id); }
};
