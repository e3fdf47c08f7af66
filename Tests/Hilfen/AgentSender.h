#pragma once

#include "VokamiCore/Dienste/GroqChatSender.h"
#include "VokamiCore/Dienste/GroqKonfiguration.h"

#include <QString>

#include <memory>
#include <stop_token>

class Planer;

// The agent's chat connection for AktionsDienste::sender, to a loopback provider at
// `basis` (an own key, model "agent-modell" at temperature 0.2).
inline auto agentSenderZu(QString basis, Planer* planer) {
    return [basis, planer](const GroqKonfiguration&, std::stop_token) {
        return std::make_shared<GroqChatSender>(
            GroqVerbindung(GroqKonfiguration::byok(basis, "sk", "m", false, std::nullopt, false),
                           nullptr, planer),
            "agent-modell", 0.2);
    };
}
