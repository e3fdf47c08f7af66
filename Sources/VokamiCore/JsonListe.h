#pragma once

#include "VokamiCore/DateiLog.h"
#include "VokamiCore/Speicher.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QList>

#include <functional>
#include <optional>

// A stored list of records is read element by element: one element that does not
// decode costs only that element, never the whole list. Whatever could not be read is
// copied to "<key>.unlesbar" first, so the next write of the list loses nothing for good.
namespace JsonListe {

template <typename T> using Dekodierer = std::function<std::optional<T>(const QJsonValue&)>;

template <typename T> struct Ergebnis {
    QList<T> gueltig;
    int verworfen = 0;
    bool lesbar = true; // false: not a JSON array at all
};

template <typename T>
Ergebnis<T> dekodiere(const QByteArray& daten, const Dekodierer<T>& dekodierer) {
    Ergebnis<T> e;
    QJsonParseError fehler{};
    const QJsonDocument doc = QJsonDocument::fromJson(daten, &fehler);
    if (fehler.error != QJsonParseError::NoError || !doc.isArray()) {
        e.lesbar = false;
        return e;
    }
    for (const QJsonValue& element : doc.array()) {
        if (auto wert = dekodierer(element))
            e.gueltig.append(std::move(*wert));
        else
            ++e.verworfen;
    }
    return e;
}

// nullopt: nothing stored or nothing readable (the caller uses its default).
template <typename T>
std::optional<QList<T>> lies(const Speicher& speicher, const QString& schluessel,
                             const Dekodierer<T>& dekodierer) {
    const auto daten = speicher.daten(schluessel);
    if (!daten) return std::nullopt;
    Ergebnis<T> e = dekodiere(*daten, dekodierer);
    if (e.lesbar && e.verworfen == 0) return e.gueltig;

    const QString sicherung = schluessel + QStringLiteral(".unlesbar");
    if (speicher.daten(sicherung) != daten) {
        const_cast<Speicher&>(speicher).setzeDaten(sicherung, *daten);
        log().schreibe(e.lesbar ? QStringLiteral("FEHLER: %1 von %2 Einträgen in \"%3\" unlesbar, "
                                                 "Original gesichert unter \"%4\"")
                                      .arg(e.verworfen)
                                      .arg(e.verworfen + e.gueltig.size())
                                      .arg(schluessel, sicherung)
                                : QStringLiteral("FEHLER: \"%1\" unlesbar, gesichert unter \"%2\"")
                                      .arg(schluessel, sicherung));
    }
    if (!e.lesbar) return std::nullopt;
    return e.gueltig;
}

template <typename T>
void schreibe(Speicher& speicher, const QString& schluessel, const QList<T>& liste,
              const std::function<QJsonValue(const T&)>& kodierer) {
    QJsonArray a;
    for (const T& element : liste)
        a.append(kodierer(element));
    speicher.setzeDaten(schluessel, QJsonDocument(a).toJson(QJsonDocument::Compact));
}

} // namespace JsonListe
