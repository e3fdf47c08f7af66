#pragma once

#include "VokamiCore/Verarbeitung/ThinkingStufe.h"

#include <QJsonObject>
#include <QList>

#include <optional>

// How a provider family is told how much to reason, and which levels it offers.
class ThinkingProtokoll {
public:
    enum Art { keins, deepseekZai, openAIReasoning, anthropic, kimiCoding };

    constexpr ThinkingProtokoll(Art art)
        : art_(art) {}
    constexpr Art art() const { return art_; }

    QList<ThinkingStufe> stufen() const;
    std::optional<ThinkingStufe> defaultStufe() const;
    bool unterstuetzt() const { return art_ != keins; }
    // The top-level entries a level adds to a request body; only the level's id counts.
    std::optional<QJsonObject> params(const ThinkingStufe& stufe) const;

    friend constexpr bool operator==(ThinkingProtokoll a, ThinkingProtokoll b) {
        return a.art_ == b.art_;
    }

private:
    Art art_;
};
