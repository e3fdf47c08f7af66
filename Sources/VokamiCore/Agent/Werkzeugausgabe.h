#pragma once

#include <QString>

// The outcome of one tool call, with a German text for the model. `ok` reaches the model
// unchanged; the agent wraps a `fehler` in a fixed instruction to carry on without it.
struct Werkzeugausgabe {
    enum class Art { ok, fehler };
    Art art = Art::ok;
    QString text;

    static Werkzeugausgabe ok(QString text) { return {Art::ok, std::move(text)}; }
    static Werkzeugausgabe fehler(QString text) { return {Art::fehler, std::move(text)}; }
    bool operator==(const Werkzeugausgabe&) const = default;
};
