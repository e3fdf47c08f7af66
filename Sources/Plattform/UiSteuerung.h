#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Operating another application's window through the accessibility tree. Role names are
// the short names the agent sees ("Button", "TextField", "CheckBox", "MenuItem", …).
// An element is found by its place in the tree (child indexes from the window) together
// with its role and label, so pressing later hits the same element or nothing.
struct UiElement {
    QString rolle;
    QString beschriftung;
    QList<int> pfad; // child indexes from the focused window
};

// The operable, labelled elements of the focused window, one "Rolle: Beschriftung" line each.
struct UiLesung {
    enum class Art { keinZugang, keinFenster, ok };
    Art art = Art::keinZugang;
    QStringList zeilen;
};

// The first clickable element whose label equals the text (ignoring case), else the first
// whose label contains it.
struct UiSuche {
    enum class Art { keinZugang, keinFenster, nichtGefunden, gefunden };
    Art art = Art::keinZugang;
    UiElement element;
};

enum class UiDruck { gedrueckt, veraendert, fehlgeschlagen };
