#pragma once

#include "VokamiCore/Einstellungen/Speicher.h"
#include "VokamiCore/Grundlagen/DateiLog.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>

#include <functional>
#include <optional>

// A stored list of records is read element by element: one element that does not
// decode costs only that element, never the whole list. Whatever could not be read is
// copied to "<key>.unlesbar" first, so the next write of the list loses nothing for good.
// Single stored records (liesEintrag) are backed up the same way.
namespace JsonListe {

template <typename T> using Dekodierer = std::function<std::optional<T>(const QJsonValue&)>;

template <typename T> struct Ergebnis {
    QList<T> gueltig;
    int verworfen = 0;
    bool lesbar = true; // false: not a JSON array at all
};

// Copies data that could not be read to "<key>.unlesbar" (once per distinct content)
// and logs one line; what is written next under the key then loses nothing for good.
inline void sichereUnlesbares(const Speicher& speicher, const QString& schluessel,
                              const QByteArray& daten, const QString& was = {}) {
    const QString sicherung = schluessel + QStringLiteral(".unlesbar");
    if (speicher.daten(sicherung) == daten) return;
    const_cast<Speicher&>(speicher).setzeDaten(sicherung, daten);
    log().schreibe(
        QStringLiteral("FEHLER: %1\"%2\" unlesbar, Original gesichert unter \"%3\"")
            .arg(was.isEmpty() ? QString() : was + QLatin1Char(' '), schluessel, sicherung));
}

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

    if (!e.lesbar) {
        sichereUnlesbares(speicher, schluessel, *daten);
        return std::nullopt;
    }
    sichereUnlesbares(speicher, schluessel, *daten,
                      QStringLiteral("%1 von %2 Einträgen in")
                          .arg(e.verworfen)
                          .arg(e.verworfen + e.gueltig.size()));
    return e.gueltig;
}

// One stored record (not a list): nullopt when nothing is stored or it does not
// decode; undecodable data is backed up like a list's.
template <typename T>
std::optional<T> liesEintrag(const Speicher& speicher, const QString& schluessel,
                             const Dekodierer<T>& dekodierer) {
    const auto daten = speicher.daten(schluessel);
    if (!daten) return std::nullopt;
    QJsonParseError fehler{};
    const QJsonDocument doc = QJsonDocument::fromJson(*daten, &fehler);
    if (fehler.error == QJsonParseError::NoError && doc.isObject())
        if (auto wert = dekodierer(doc.object())) return wert;
    sichereUnlesbares(speicher, schluessel, *daten);
    return std::nullopt;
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
