#pragma once

#include <QList>
#include <QString>

#include <optional>

// The five groups of the settings window's sidebar, in their order. The raw value is the
// case name; the heading's text key is "grp." followed by it.
class Gruppe {
public:
    enum Fall { aufnahme, diktat, assistent, darstellung, allgemein };

    constexpr Gruppe(Fall fall)
        : fall_(fall) {}
    constexpr operator Fall() const { return fall_; }

    static const QList<Gruppe>& alle();
    // Exact raw value only.
    static std::optional<Gruppe> ausRohwert(const QString& rohwert);

    QString rohwert() const;
    QString id() const { return rohwert(); }
    QString titelKey() const { return QStringLiteral("grp.") + rohwert(); }

private:
    Fall fall_;
};
