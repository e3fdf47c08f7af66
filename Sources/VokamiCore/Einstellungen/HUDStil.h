#pragma once

#include <QList>
#include <QString>

#include <optional>

// The drawing style of the recording HUD. Stored under "hudStil" by its raw value
// (the case name).
class HUDStil {
public:
    enum Fall {
        energie,
        perlen,
        ekg,
        strahlen,
        kaskade,
        galaxie,
        flamme,
        prisma,
        nebel,
        orbit,
        iris
    };

    constexpr HUDStil(Fall fall)
        : fall_(fall) {}
    constexpr operator Fall() const { return fall_; }

    static const QList<HUDStil>& alle();
    static std::optional<HUDStil> ausRohwert(const QString& rohwert);

    QString rohwert() const;
    QString id() const { return rohwert(); }
    // "hud.stil." followed by the raw value.
    QString titelKey() const;

private:
    Fall fall_;
};
