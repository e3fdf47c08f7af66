#pragma once

#include "Vokami/Koordinator/ChatDienst.h"

#include <memory>

class Speicher;

// The clean-up model over the configured service: chat-completions requests (plain or
// streamed as server-sent events) built from the clean-up configuration of the settings.
// A provider that speaks the Anthropic protocol is asked through "messages".
class GroqChatDienst final : public ChatDienst {
public:
    explicit GroqChatDienst(std::shared_ptr<Speicher> speicher);

    Auskunft auskunft() const override;
    QCoro::Task<QString> fuehreAus(QString system, QString nutzer, bool mitZweck,
                                   std::stop_token stop) override;
    QCoro::Task<QString> fuehreAusGestreamt(QString system, QString nutzer,
                                            std::function<void(const QString&)> onDelta,
                                            std::stop_token stop) override;

private:
    std::shared_ptr<Speicher> speicher_;
};
