#pragma once

#include <QString>

#include <optional>

// One entry of the manual: an explanation, optionally after an example (a phrase to say
// or a key to press) that views show as a chip.
struct HandbuchEintrag {
    HandbuchEintrag(std::optional<QString> beispiel, QString text)
        : beispiel(std::move(beispiel))
        , text(std::move(text)) {}

    std::optional<QString> beispiel;
    QString text;

    bool operator==(const HandbuchEintrag&) const = default;
};
