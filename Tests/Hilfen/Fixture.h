#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <stdexcept>

// The bytes of a file under Tests/Fixtures, exactly as stored.
inline QByteArray liesFixture(const QString& relativ) {
    QFile datei(QStringLiteral(VOKAMI_FIXTURES "/") + relativ);
    if (!datei.open(QIODevice::ReadOnly))
        throw std::runtime_error("Fixture fehlt: " + datei.fileName().toStdString());
    return datei.readAll();
}
