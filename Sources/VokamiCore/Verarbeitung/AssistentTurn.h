#pragma once

#include <QString>

// One remembered exchange between the user and the assistant.
struct AssistentTurn {
    QString frage;   // as sent to the model
    QString antwort; // as the assistant answered

    friend bool operator==(const AssistentTurn&, const AssistentTurn&) = default;
};
