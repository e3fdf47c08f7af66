/*
 * Lists the offered models and turns a stored id into the pair of backend and model, the same type
 * that Modellwahl::backendUndModell() takes as its override.
 */
#include "VokamiCore/Verarbeitung/KuratierteModelle.h"

namespace KuratierteModelle {

const QList<KuratiertesModell>& alle() {
    // id and modell are equal in each row, but only the id is matched and only modell is returned,
    // so a model name can change while stored ids stay valid.
    static const QList<KuratiertesModell> liste = {
        {"google/gemini-3.1-flash-lite", "Gemini 3.1 Flash Lite", "openrouter",
         "google/gemini-3.1-flash-lite"},
        {"openai/gpt-4o-mini", "GPT-4o mini", "openrouter", "openai/gpt-4o-mini"},
        {"anthropic/claude-haiku-4.5", "Claude Haiku 4.5", "openrouter",
         "anthropic/claude-haiku-4.5"},
        {"deepseek-v4-flash", "DeepSeek V4 Flash", "deepseek", "deepseek-v4-flash"},
        {"deepseek-v4-pro", "DeepSeek V4 Pro", "deepseek", "deepseek-v4-pro"},
    };
    return liste;
}

std::optional<std::pair<QString, QString>> aufloesen(const QString& id) {
    for (const auto& m : alle())
        if (m.id == id) return std::make_pair(m.backend, m.modell);
    return std::nullopt;
}

} // namespace KuratierteModelle
