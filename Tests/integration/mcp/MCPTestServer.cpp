/*
 * Builds the shell command lines that start the test MCP servers and counts the processes they
 * leave running. Each line begins with a unique environment assignment, which the server and its
 * children inherit, so a test can later find them through /proc. The installation check runs
 * before each test and also sets the HOME those servers get.
 */
#include "MCPTestServer.h"

#include "Hilfen/TestUmgebung.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUuid>

#include <gtest/gtest.h>

namespace {

const QString ordner = QStringLiteral(VOKAMI_MCP_SERVER);

// Single-quotes a word for the shell. A quote inside closes the string, adds an escaped quote and
// reopens it: a'b becomes 'a'\''b'.
QString wort(const QString& text) {
    QString t = text;
    t.replace(u'\'', QStringLiteral("'\\''"));
    return u'\'' + t + u'\'';
}

QString programm(const QString& name) {
    return ordner + QStringLiteral("/node_modules/.bin/") + name;
}

} // namespace

namespace MCPTestServer {

QString neueMarke() {
    return QStringLiteral("VOKAMI_MCP_MARKE=") + QUuid::createUuid().toString(QUuid::WithoutBraces);
}

QString everything(const QString& marke) {
    return marke + u' ' + wort(programm(QStringLiteral("mcp-server-everything"))) +
           QStringLiteral(" stdio");
}

QString dateisystem(const QString& marke, const QString& wurzel) {
    return marke + u' ' + wort(programm(QStringLiteral("mcp-server-filesystem"))) + u' ' +
           wort(wurzel);
}

QString attrappe(const QString& marke, const QString& modus) {
    return marke + u' ' + wort(QStandardPaths::findExecutable(QStringLiteral("node"))) + u' ' +
           wort(ordner + QStringLiteral("/attrappe.js")) + u' ' + modus;
}

// Children that inherit the mark count too, so a server with one child gives 2.
int prozesseMit(const QString& marke) {
    const QByteArray gesucht = marke.toUtf8();
    int anzahl = 0;
    const auto eintraege = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    for (const QString& pid : eintraege) {
        bool zahl = false;
        pid.toInt(&zahl);
        if (!zahl) continue;
        QFile umgebung(QStringLiteral("/proc/") + pid + QStringLiteral("/environ"));
        // The process may have ended since the listing, or belong to another user.
        if (!umgebung.open(QIODevice::ReadOnly)) continue;
        // Entries are separated by NUL and compared whole.
        if (umgebung.readAll().split('\0').contains(gesucht)) ++anzahl;
    }
    return anzahl;
}

// A failed assertion here, called from SetUp, keeps the test body from running.
void pruefeInstallation() {
    for (const QString& name :
         {QStringLiteral("mcp-server-everything"), QStringLiteral("mcp-server-filesystem")})
        ASSERT_TRUE(QFileInfo(programm(name)).isExecutable())
            << programm(name).toStdString() << " fehlt: scripts/install-deps --tests ausführen";
    ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("node")).isEmpty());

    const QString heim = TestUmgebung::wurzel() + QStringLiteral("/heim");
    ASSERT_TRUE(QDir().mkpath(heim));
    QFile profil(heim + QStringLiteral("/.profile"));
    ASSERT_TRUE(profil.open(QIODevice::WriteOnly | QIODevice::Truncate));
    profil.close();
    // Set again for each test, because a test may have pointed HOME at its own folder.
    qputenv("HOME", QFile::encodeName(heim));
}

} // namespace MCPTestServer
