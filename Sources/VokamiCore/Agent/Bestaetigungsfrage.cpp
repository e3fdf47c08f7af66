#include "VokamiCore/Agent/Bestaetigungsfrage.h"

namespace {

// Takes everything by value: the frame must not depend on the wrapping closure.
QCoro::Task<Werkzeugausgabe> frageUndFuehreAus(Werkzeug::Aktion aktion, Bestaetigungsfrage frage,
                                               Bestaetiger bestaetige, QJsonObject argumente) {
    // Each awaited task is named: GCC 12 mishandles temporaries awaited inside conditions.
    auto frageAufgabe = bestaetige(std::move(frage));
    const bool ja = co_await std::move(frageAufgabe);
    if (!ja) co_return Werkzeugausgabe::ok(abgelehntText);
    auto aktionsAufgabe = aktion(std::move(argumente));
    const Werkzeugausgabe aus = co_await std::move(aktionsAufgabe);
    co_return aus;
}

} // namespace

qsizetype Bestaetigungsfrage::bytes() const {
    return text.toUtf8().size() + block.toUtf8().size();
}

std::optional<QString> Bestaetigungsfrage::zuGross() const {
    // Counted cheaply first: UTF-8 takes at most three bytes per UTF-16 unit.
    if ((text.size() + block.size()) * 3 <= maxBytes) return std::nullopt;
    const qsizetype n = bytes();
    if (n <= maxBytes) return std::nullopt;
    return QStringLiteral("Nicht ausgeführt: die Rückfrage an den Nutzer wäre zu groß (%1 KiB, "
                          "höchstens %2 KiB). Mit kleineren Schritten erneut versuchen.")
        .arg((n + 1023) / 1024)
        .arg(maxBytes / 1024);
}

Werkzeug mitBestaetigung(Werkzeug werkzeug,
                         std::function<Bestaetigungsfrage(const QJsonObject&)> frage,
                         Bestaetiger bestaetige) {
    if (werkzeug.istTerminal()) return werkzeug;
    werkzeug.ausfuehren = [aktion = std::move(werkzeug.ausfuehren), frage = std::move(frage),
                           bestaetige = std::move(bestaetige)](QJsonObject argumente) {
        // The question first: argument order is unspecified, and the arguments move below.
        Bestaetigungsfrage f = frage(argumente);
        return frageUndFuehreAus(aktion, std::move(f), bestaetige, std::move(argumente));
    };
    return werkzeug;
}
