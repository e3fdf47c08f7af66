/*
 * Turns each clean-up request into one chat call over a connection built just for it. The settings
 * are read as the call runs, so a changed backend or model takes effect with the next request.
 */
#include "Vokami/Koordinator/GroqChatDienst.h"

#include "VokamiCore/Dienste/GroqChat.h"
#include "VokamiCore/Dienste/GroqKonfiguration.h"
#include "VokamiCore/Dienste/GroqVerbindung.h"
#include "VokamiCore/Einstellungen/Einstellungen.h"

GroqChatDienst::GroqChatDienst(std::shared_ptr<Speicher> speicher)
    : speicher_(std::move(speicher)) {}

ChatDienst::Auskunft GroqChatDienst::auskunft() const {
    const auto k = GroqKonfiguration::fuer(Aufgabe::cleanup, Einstellungen(speicher_));
    return {k.backend, k.chatModell, k.anthropic};
}

QCoro::Task<QString> GroqChatDienst::fuehreAus(QString system, QString nutzer, bool mitZweck,
                                               std::stop_token stop) {
    auto k = GroqKonfiguration::fuer(Aufgabe::cleanup, Einstellungen(speicher_));
    // k belongs to this request alone, so clearing the purpose leaves other calls untouched.
    if (!mitZweck) k.zweck.reset();
    const GroqChat chat{GroqVerbindung(std::move(k))};
    // Awaited here, not passed on as a task: chat lives in this coroutine's frame and must last
    // until the answer is in.
    co_return co_await chat.fuehreAus(std::move(system), std::move(nutzer), std::nullopt, 0.2,
                                      stop);
}

QCoro::Task<QString> GroqChatDienst::fuehreAusGestreamt(QString system, QString nutzer,
                                                        std::function<void(const QString&)> onDelta,
                                                        std::stop_token stop) {
    // There is no mitZweck here: a streamed call keeps whatever purpose the configuration carries.
    const GroqChat chat{
        GroqVerbindung(GroqKonfiguration::fuer(Aufgabe::cleanup, Einstellungen(speicher_)))};
    co_return co_await chat.fuehreAusGestreamt(std::move(system), std::move(nutzer),
                                               std::move(onDelta), stop);
}
