/*
 * Holds the provider table and looks entries up by id. The table is built at the first call of
 * alle() and lives until the program ends, so the returned reference stays valid, while finde()
 * hands out a copy.
 */
#include "VokamiCore/Verarbeitung/BYOKProviderKatalog.h"

namespace BYOKProviderKatalog {

const QList<BYOKProvider>& alle() {
    using T = ThinkingProtokoll;
    // The values are positional and follow the field order of BYOKProvider: brauchtKey, then
    // openaiKompatibel, then the protocol, then temperaturWeglassen. Swapping the two neighbouring
    // bools in the struct would still compile and change the meaning of rows such as "anthropic"
    // (true, false) and "ollama" (false, true).
    static const QList<BYOKProvider> katalog = {
        {"openrouter", "OpenRouter", "https://openrouter.ai/api/v1", true, true, T::keins, false},
        {"anthropic", "Anthropic (Claude)", "https://api.anthropic.com/v1", true, false,
         T::anthropic, false},
        {"openai", "OpenAI", "https://api.openai.com/v1", true, true, T::openAIReasoning, false},
        {"groq", "Groq", "https://api.groq.com/openai/v1", true, true, T::openAIReasoning, false},
        {"gemini", "Google Gemini", "https://generativelanguage.googleapis.com/v1beta/openai", true,
         true, T::keins, false},
        {"deepseek", "DeepSeek", "https://api.deepseek.com", true, true, T::deepseekZai, false},
        {"zhipu", "GLM Coding Plan (Z.ai)", "https://api.z.ai/api/coding/paas/v4", true, true,
         T::deepseekZai, false},
        {"minimax", "MiniMax", "https://api.minimax.io/v1", true, true, T::openAIReasoning, false},
        {"moonshot", "Kimi (Moonshot)", "https://api.moonshot.ai/v1", true, true, T::keins, false},
        {"kimicoding", "Kimi Coding Plan", "https://api.kimi.com/coding/v1", true, true,
         T::kimiCoding, true},
        {"ollama", QString::fromUtf8("Lokal — Ollama"), "http://127.0.0.1:11434/v1", false, true,
         T::keins, false},
        {"lmstudio", QString::fromUtf8("Lokal — LM Studio"), "http://127.0.0.1:1234/v1", false,
         true, T::keins, false},
    };
    return katalog;
}

std::optional<BYOKProvider> finde(const QString& id) {
    // The first match wins, so ids must stay unique or the later row can't be found.
    for (const auto& p : alle())
        if (p.id == id) return p;
    return std::nullopt;
}

} // namespace BYOKProviderKatalog
