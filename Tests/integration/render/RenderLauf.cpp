/*
 * Starts the program as a child process inside a temporary folder tree and collects what it leaves
 * behind. The constructor lays out the tree, the path helpers point into it, and starte builds the
 * environment, waits and reads the log. Runs on one object share settings and log file, so
 * logGelesen_ carries the read position from run to run.
 */
#include "RenderLauf.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>

RenderLauf::RenderLauf()
    : ordner_(QDir::tempPath() + QStringLiteral("/vokami-render-XXXXXX")) {
    // Owner-only rights matter for "run": Qt complains about a runtime directory that others can
    // enter.
    for (const char* v : {"config", "state", "cache", "data", "run", "home", "bilder"}) {
        const QString p = pfad(QString::fromLatin1(v));
        QDir().mkpath(p);
        QFile::setPermissions(p, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                     QFileDevice::ExeOwner);
    }
}

QString RenderLauf::pfad(const QString& rest) const {
    return ordner_.path() + QLatin1Char('/') + rest;
}

QString RenderLauf::xdg(const char* variable) const {
    const QString v = QString::fromLatin1(variable);
    if (v == QLatin1String("XDG_CONFIG_HOME")) return pfad(QStringLiteral("config"));
    if (v == QLatin1String("XDG_STATE_HOME")) return pfad(QStringLiteral("state"));
    if (v == QLatin1String("XDG_CACHE_HOME")) return pfad(QStringLiteral("cache"));
    if (v == QLatin1String("XDG_DATA_HOME")) return pfad(QStringLiteral("data"));
    if (v == QLatin1String("XDG_RUNTIME_DIR")) return pfad(QStringLiteral("run"));
    // Any other name, not just HOME, ends up here.
    return pfad(QStringLiteral("home"));
}

RenderLauf::Ergebnis RenderLauf::starte(const QMap<QString, QString>& variablen, int maxMs) {
    QProcessEnvironment u;
    for (const char* v : {"XDG_CONFIG_HOME", "XDG_STATE_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME",
                          "XDG_RUNTIME_DIR"})
        u.insert(QString::fromLatin1(v), xdg(v));
    u.insert(QStringLiteral("HOME"), pfad(QStringLiteral("home")));
    // Sanitizer builds keep their options.
    const QProcessEnvironment eigen = QProcessEnvironment::systemEnvironment();
    for (const char* v : {"ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS", "TSAN_OPTIONS"})
        if (eigen.contains(QString::fromLatin1(v)))
            u.insert(QString::fromLatin1(v), eigen.value(QString::fromLatin1(v)));
    // Inserted last, so a caller's value replaces a default of the same name.
    for (auto it = variablen.begin(); it != variablen.end(); ++it)
        u.insert(it.key(), it.value());

    QProcess p;
    p.setProcessEnvironment(u);
    p.setWorkingDirectory(pfad(QStringLiteral("home")));
    p.start(QStringLiteral(VOKAMI_PROGRAMM), {});
    Ergebnis e;
    // Also false if the program could not start. Code stays -1, and logGelesen_ does not move, so
    // lines logged before a kill show up in the next result.
    if (!p.waitForFinished(maxMs)) {
        p.kill();
        p.waitForFinished();
        return e;
    }
    e.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    e.fehlerausgabe = QString::fromUtf8(p.readAllStandardError());

    QFile log(pfad(QStringLiteral("state/vokami/vokami.log")));
    if (log.open(QIODevice::ReadOnly)) {
        const QString text = QString::fromUtf8(log.readAll());
        // The offset counts decoded characters, not bytes: after 80 read, a text of 130 yields the
        // last 50.
        const QString neu = text.mid(logGelesen_);
        logGelesen_ = text.size();
        // The prefix takes 10+1+8+1+5+1 = 26 characters; a shorter line becomes an empty entry.
        for (const QString& zeile : neu.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            // "YYYY-MM-DD HH:MM:SS +0000 message"
            e.logZeilen.append(zeile.mid(26));
        }
    }
    return e;
}
