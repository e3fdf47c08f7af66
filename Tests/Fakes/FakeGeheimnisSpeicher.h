#pragma once

#include "VokamiCore/Einstellungen/GeheimnisSpeicher.h"

#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <utility>

// An in-memory secret store. `gesperrt` makes every call fail like a locked or absent
// Secret Service; the counters show how often the store itself was asked.
class FakeGeheimnisSpeicher final : public GeheimnisSpeicher {
public:
    Lesung lies(const QString& dienst, const QString& konto) override;
    bool schreibe(const QString& dienst, const QString& konto, const QByteArray& daten) override;
    bool loesche(const QString& dienst, const QString& konto) override;

    void setzeGesperrt(bool gesperrt);
    // Runs at the start of every write or delete, outside the lock: a test holds a worker
    // there to fix the order of events.
    void setzeVorAenderung(std::function<void()> haken);
    // The stored bytes, bypassing every counter and the lock flag.
    std::optional<QByteArray> eintrag(const QString& dienst, const QString& konto) const;
    void legeAb(const QString& dienst, const QString& konto, const QByteArray& daten);
    std::size_t anzahl() const;
    int lesungen() const;
    int schreibungen() const;
    int loeschungen() const;

private:
    void warteVorAenderung();

    mutable std::mutex sperre_;
    std::map<std::pair<QString, QString>, QByteArray> eintraege_;
    bool gesperrt_ = false;
    std::function<void()> vorAenderung_;
    int lesungen_ = 0, schreibungen_ = 0, loeschungen_ = 0;
};
