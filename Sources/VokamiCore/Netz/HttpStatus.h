#pragma once

#include <QString>

// An HTTP status in words for log and panel lines: "401 (nicht autorisiert)". A status
// without a known reason stays a number.
namespace HttpStatus {

inline QString inWorten(int status) {
    struct Grund {
        int status;
        const char* text;
    };
    static constexpr Grund gruende[] = {
        {400, "ungültige Anfrage"},
        {401, "nicht autorisiert"},
        {402, "Zahlung erforderlich"},
        {403, "verboten"},
        {404, "nicht gefunden"},
        {405, "Methode nicht erlaubt"},
        {408, "Zeitüberschreitung der Anfrage"},
        {409, "Konflikt"},
        {413, "Anfrage zu groß"},
        {415, "Format nicht unterstützt"},
        {422, "nicht verarbeitbar"},
        {429, "zu viele Anfragen"},
        {500, "interner Serverfehler"},
        {501, "nicht umgesetzt"},
        {502, "fehlerhaftes Gateway"},
        {503, "Dienst nicht verfügbar"},
        {504, "Gateway-Zeitüberschreitung"},
        {529, "überlastet"},
    };
    for (const Grund& g : gruende)
        if (g.status == status)
            return QString::number(status) + QStringLiteral(" (") + QString::fromUtf8(g.text) +
                   QLatin1Char(')');
    return QString::number(status);
}

} // namespace HttpStatus
