#pragma once

#include <QString>

// The text an action applies to and where it came from. A replacement takes the place of
// exactly that: a selection as it stands, a field's whole text (nothing was selected) once
// that text is selected.
struct Aktionskontext {
    enum class Herkunft { keine, auswahl, feldinhalt };

    QString text;
    Herkunft herkunft = Herkunft::keine;

    static Aktionskontext auswahl(QString t) { return {std::move(t), Herkunft::auswahl}; }
    static Aktionskontext feldinhalt(QString t) { return {std::move(t), Herkunft::feldinhalt}; }
};
