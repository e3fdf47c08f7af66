/*
 * Defines the pipeline as a pure function over the cycle idle, aufnehmend, transkribierend,
 * einfuegend and back to idle, and gives each state its label key.
 */
#include "VokamiCore/Verarbeitung/AppZustand.h"

AppZustand naechster(AppZustand zustand, AppEreignis ereignis) {
    // Tested before the switch, so a failure ends in idle from every state.
    if (ereignis == AppEreignis::fehler) return AppZustand::idle;
    switch (zustand) {
    case AppZustand::idle:
        if (ereignis == AppEreignis::aufnahmeGestartet) return AppZustand::aufnehmend;
        break;
    case AppZustand::aufnehmend:
        if (ereignis == AppEreignis::aufnahmeGestoppt) return AppZustand::transkribierend;
        break;
    case AppZustand::transkribierend:
        if (ereignis == AppEreignis::textErhalten) return AppZustand::einfuegend;
        break;
    case AppZustand::einfuegend:
        if (ereignis == AppEreignis::fertig) return AppZustand::idle;
        break;
    }
    // An event that does not fit leaves the state as it was: textErhalten during aufnehmend still
    // gives aufnehmend.
    return zustand;
}

QString statusSchluessel(AppZustand zustand) {
    switch (zustand) {
    case AppZustand::idle:
        return QStringLiteral("status.bereit");
    case AppZustand::aufnehmend:
        return QStringLiteral("status.hoere");
    case AppZustand::transkribierend:
        return QStringLiteral("status.denke");
    case AppZustand::einfuegend:
        return QStringLiteral("status.fuege");
    }
    return QStringLiteral("status.bereit");
}
