#pragma once

#include <QString>

// What a transcript becomes (DiktatRouter::plane).
struct DiktatPlan {
    enum class Art { cleanup, direkt, edit, aktion, verwerfen };
    Art art = Art::verwerfen;
    QString roh;      // cleanup, direkt, aktion; the instruction of an edit
    QString markiert; // edit: the trimmed selection

    friend bool operator==(const DiktatPlan&, const DiktatPlan&) = default;
};
