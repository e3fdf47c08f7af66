#pragma once

#include "Werkzeugprobe.h"

#include "VokamiCore/Agent/Werkzeug.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// A private home folder for each test, set as $HOME (the file tools read it on every
// call) and restored afterwards, with the user who answers the tools' questions. Each test
// file of the file tools derives its fixture from it.
class PrivatesHeim : public ::testing::Test {
protected:
    QTemporaryDir heim;
    QByteArray altesHeim = qgetenv("HOME");
    Nutzer nutzer;

    void SetUp() override { qputenv("HOME", QFile::encodeName(heim.path())); }
    void TearDown() override {
        qputenv("HOME", altesHeim);
        QFile::remove(userDirs());
    }

    static QString userDirs() {
        return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
               QStringLiteral("/user-dirs.dirs");
    }
    QString p(const QString& relativ) const { return heim.path() + u'/' + relativ; }
    QString datei(const QString& relativ, const QByteArray& inhalt = "x") const {
        const QString pfad = p(relativ);
        QDir().mkpath(QFileInfo(pfad).absolutePath());
        QFile f(pfad);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(inhalt);
        return pfad;
    }
    QString ordner(const QString& relativ) const {
        QDir().mkpath(p(relativ));
        return p(relativ);
    }
    static QByteArray lies(const QString& pfad) {
        QFile f(pfad);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(fehlt)");
    }

    // The refusal that names the protected place ("~/.ssh"); `was`: "gelesen" or "verändert".
    static Werkzeugausgabe geschuetzt(const QString& ort, const QString& was) {
        return Werkzeugausgabe::fehler(
            "Geschützter Ort „" + ort +
            "“ (Schlüssel, Passwörter, Anmelde- und Startdateien oder Vokamis eigene "
            "Dateien) — wird nicht " +
            was + ".");
    }
};
