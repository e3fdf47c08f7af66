#pragma once

#include <QHash>
#include <QString>

#include <optional>

// A snapshot of the environment the render harness chooses and reads its options from,
// taken once at start-up. Values are text; a variable counts as present whatever its
// value, the empty one included.
class RenderUmgebung {
public:
    RenderUmgebung() = default;
    explicit RenderUmgebung(QHash<QString, QString> werte);
    // The process environment now.
    static RenderUmgebung ausProzess();

    bool hat(const QString& name) const;
    std::optional<QString> wert(const QString& name) const;
    // The value, or the default text when the variable is missing.
    QString text(const QString& name, const QString& standard) const;
    // Read by the integer or decimal rule (RenderZahlen); missing or unreadable: standard.
    qint64 ganzzahl(const QString& name, qint64 standard) const;
    double kommazahl(const QString& name, double standard) const;

private:
    QHash<QString, QString> werte_;
};
