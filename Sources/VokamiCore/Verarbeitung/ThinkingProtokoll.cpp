/*
 * Maps each provider family to its reasoning levels and each level to the JSON entries for the
 * request body. stufen() and params() switch over the same families and share the level ids as
 * plain strings, so a new level has to be added to both. An empty result from params() means that
 * nothing is added to the request, which also happens for levels of supported families;
 * unterstuetzt() tells whether a family has levels at all.
 */
#include "VokamiCore/Verarbeitung/ThinkingProtokoll.h"

#include <QStringList>

namespace {
QList<ThinkingStufe> aus(const QStringList& ids) {
    QList<ThinkingStufe> ergebnis;
    for (const auto& id : ids)
        ergebnis.append(ThinkingStufe::mit(id));
    return ergebnis;
}

QJsonObject denken(const char* typ) {
    return QJsonObject{{"type", QString::fromLatin1(typ)}};
}

QJsonObject budget(int tokens) {
    // budget(2048) gives "thinking" with type "enabled" and budget_tokens 2048.
    return QJsonObject{{"thinking", QJsonObject{{"type", "enabled"}, {"budget_tokens", tokens}}}};
}
} // namespace

QList<ThinkingStufe> ThinkingProtokoll::stufen() const {
    switch (art_) {
    case keins:
        return {};
    case deepseekZai:
        return aus({"aus", "normal", "max"});
    case openAIReasoning:
        return aus({"minimal", "low", "medium", "high"});
    case anthropic:
        return aus({"aus", "klein", "mittel", "gross"});
    case kimiCoding:
        return aus({"aus", "low", "normal", "max"});
    }
    return {};
}

std::optional<ThinkingStufe> ThinkingProtokoll::defaultStufe() const {
    const auto alle = stufen();
    if (alle.isEmpty()) return std::nullopt;
    // The order in stufen() therefore matters: whatever stands first is the default, "minimal" for
    // openAIReasoning and "aus" for the other families with levels.
    return alle.first();
}

std::optional<QJsonObject> ThinkingProtokoll::params(const ThinkingStufe& stufe) const {
    const QString& id = stufe.id;
    switch (art_) {
    case keins:
        return std::nullopt;
    case deepseekZai:
        if (id == QLatin1String("aus")) return QJsonObject{{"thinking", denken("disabled")}};
        if (id == QLatin1String("normal"))
            return QJsonObject{{"thinking", denken("enabled")}, {"reasoning_effort", "high"}};
        if (id == QLatin1String("max"))
            return QJsonObject{{"thinking", denken("enabled")}, {"reasoning_effort", "max"}};
        return std::nullopt;
    case openAIReasoning:
        // The id goes out unchecked as the value, so the ids of this family must be the provider's
        // own words.
        return QJsonObject{{"reasoning_effort", id}};
    case anthropic:
        // Here "aus" adds no entry, whereas deepseekZai and kimiCoding send an explicit value for
        // it.
        if (id == QLatin1String("aus")) return std::nullopt;
        if (id == QLatin1String("klein")) return budget(2048);
        if (id == QLatin1String("gross")) return budget(32768);
        return budget(8192); // "mittel" and any other
    case kimiCoding:
        if (id == QLatin1String("aus")) return QJsonObject{{"reasoning_effort", "none"}};
        if (id == QLatin1String("low")) return QJsonObject{{"reasoning_effort", "low"}};
        if (id == QLatin1String("max")) return QJsonObject{{"reasoning_effort", "max"}};
        // "normal" ends here too: the level is offered but adds nothing to the request.
        return std::nullopt;
    }
    return std::nullopt;
}
