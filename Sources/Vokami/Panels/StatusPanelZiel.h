#pragma once

// The parts of the status panel that react to the pointer, in drawing order.
enum class StatusPanelZiel {
    dsgvo,       // mode switch: data-protection pill
    fast,        // mode switch: fast pill
    transparent, // look switch: glass pill
    solide,      // look switch: solid pill
    zeileDiktat, // hotkey rows (hover highlight only)
    zeileAktion,
    kopieren0, // copy buttons of the two newest results
    kopieren1,
    verlauf, // footer buttons
    erfolge,
    cheat,
    einstellungen,
    handbuch,
    einrichtung,
    beenden,
    anzahl
};
