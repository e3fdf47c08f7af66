#pragma once

#include "Vokami/Koordinator/ChatDienst.h"

#include <memory>

class Speicher;

// The clean-up model through the chat client, with the clean-up configuration of the
// settings read afresh for every request.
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
