#pragma once

#include <QList>
#include <QString>

#include <optional>

// The domain of a dictation. Stored under "diktatProfil" by its raw value.
class DiktatProfil {
public:
    enum Fall { keins, medizin, recht, entwickler };

    constexpr DiktatProfil(Fall fall)
        : fall_(fall) {}
    constexpr operator Fall() const { return fall_; }

    static const QList<DiktatProfil>& alle();
    static std::optional<DiktatProfil> ausRohwert(const QString& rohwert);

    QString rohwert() const;
    QString id() const { return rohwert(); }
    QString titelKey() const;
    // The profile's line for the clean-up prompt; empty for keins.
    QString promptZusatz() const;
    // The profile's terms, comma-and-blank separated; they come before the user's own.
    QString vokabular() const;

private:
    Fall fall_;
};
