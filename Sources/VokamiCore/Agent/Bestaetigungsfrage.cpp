#include "VokamiCore/Agent/Bestaetigungsfrage.h"

namespace {

// Takes everything by value: the frame must not depend on the wrapping closure.
QCoro::Task<Werkzeugausgabe> frageUndFuehreAus(Werkzeug::Aktion aktion, Bestaetigungsfrage frage,
                                               Bestaetiger bestaetige, QJsonObject argumente) {
    if (!co_await bestaetige(std::move(frage))) co_return Werkzeugausgabe::ok(abgelehntText);
    co_return co_await aktion(std::move(argumente));
}

} // namespace

Werkzeug mitBestaetigung(Werkzeug werkzeug,
                         std::function<Bestaetigungsfrage(const QJsonObject&)> frage,
                         Bestaetiger bestaetige) {
    if (werkzeug.istTerminal()) return werkzeug;
    werkzeug.ausfuehren = [aktion = std::move(werkzeug.ausfuehren), frage = std::move(frage),
                           bestaetige = std::move(bestaetige)](QJsonObject argumente) {
        return frageUndFuehreAus(aktion, frage(argumente), bestaetige, std::move(argumente));
    };
    return werkzeug;
}
