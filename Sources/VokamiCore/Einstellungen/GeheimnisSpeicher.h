#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

// What the core needs of the desktop's secret store: at most one secret per service and
// account. Calls are synchronous and may block (a bus round trip, an unlock prompt);
// callers serialise them. Failures are results, never exceptions.
class GeheimnisSpeicher {
public:
    struct Lesung {
        enum class Status { gefunden, fehlt, fehler };
        Status status = Status::fehler;
        QByteArray daten; // gefunden only
    };

    virtual ~GeheimnisSpeicher() = default;

    // fehlt: the store answered and has no such secret; fehler: it could not answer.
    virtual Lesung lies(const QString& dienst, const QString& konto) = 0;
    // Replaces the account's secret in place; when this fails the old secret stays.
    virtual bool schreibe(const QString& dienst, const QString& konto, const QByteArray& daten) = 0;
    // True when the account holds no secret afterwards (also when it held none).
    virtual bool loesche(const QString& dienst, const QString& konto) = 0;
};

// Linux: the Secret Service (SecretServiceSpeicher).
std::unique_ptr<GeheimnisSpeicher> erzeugeGeheimnisSpeicher();
