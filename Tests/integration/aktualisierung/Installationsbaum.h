#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>

// A per-user install tree in a private temporary folder for updater tests:
//   <ordner>/home/lib/vokami/versions/1.0.0/bin/vokami, current -> versions/1.0.0
// plus <ordner>/aussen, a folder nothing may touch.
class Installationsbaum {
public:
    explicit Installationsbaum(const QString& ordner);

    QString wurzel() const { return wurzel_; }
    QString programm() const { return wurzel_ + QStringLiteral("/versions/1.0.0/bin/vokami"); }
    QString aussen() const { return aussen_; }
    QString aktuellesZiel() const; // the raw target of "current"

    // Every entry below `pfad`: name → type, mode, and bytes or link target.
    static QMap<QString, QString> schnappschuss(const QString& pfad);
    QMap<QString, QString> alles() const { return schnappschuss(ordner_); }

private:
    QString ordner_;
    QString wurzel_;
    QString aussen_;
};
