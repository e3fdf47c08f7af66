#pragma once

#include <QCoro/QCoroTask>
#include <QString>

#include <functional>
#include <stop_token>

// The clean-up model as the coordinator uses it. Each call builds its configuration from
// the settings afresh. Errors: what the connection throws (DienstFehler, TransportFehler,
// Abbruch when the stop token fired).
class ChatDienst {
public:
    virtual ~ChatDienst() = default;

    struct Auskunft {
        QString backend;
        QString chatModell;
        bool anthropic = false;
    };
    virtual Auskunft auskunft() const = 0;

    // One plain call at temperature 0.2. mitZweck: the request is marked as a clean-up
    // for the backend; the voice edit leaves that mark out.
    virtual QCoro::Task<QString> fuehreAus(QString system, QString nutzer, bool mitZweck,
                                           std::stop_token stop) = 0;
    // A streamed call; onDelta gets each increment in order, never after the return.
    virtual QCoro::Task<QString> fuehreAusGestreamt(QString system, QString nutzer,
                                                    std::function<void(const QString&)> onDelta,
                                                    std::stop_token stop) = 0;
};
