#pragma once

#include <QList>
#include <QString>

#include <optional>

// The writing style of the clean-up. Stored under "schreibstil" by its raw value.
class Schreibstil {
public:
    enum Fall { normal, kurz, locker, gehoben, business, woertlich };

    constexpr Schreibstil(Fall fall)
        : fall_(fall) {}
    constexpr operator Fall() const { return fall_; }

    // Every style in picker order.
    static const QList<Schreibstil>& alle();
    // Exact raw values only ("Wörtlich / Roh", not "Wörtlich" or "normal").
    static std::optional<Schreibstil> ausRohwert(const QString& rohwert);

    QString rohwert() const;
    QString id() const { return rohwert(); }
    QString titelKey() const;
    // The style's line for the clean-up prompt; empty for normal.
    QString hinweis() const;

private:
    Fall fall_;
};
