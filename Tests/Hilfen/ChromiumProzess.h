#pragma once

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>

// A real browser for tests: Chromium (installed by scripts/install-deps --tests) showing one
// local page, with its accessibility tree on the session's bus from the start, in a private
// profile. Ended with the object.
class ChromiumProzess {
public:
    // Empty when chromium is not on PATH.
    static QString programm();

    ChromiumProzess() = default;
    ~ChromiumProzess();
    ChromiumProzess(const ChromiumProzess&) = delete;
    ChromiumProzess& operator=(const ChromiumProzess&) = delete;

    // Writes the page and starts the browser on it; false when it could not start.
    bool zeige(const QByteArray& html,
               const QProcessEnvironment& umgebung = QProcessEnvironment::systemEnvironment());
    qint64 pid() const { return prozess_.processId(); }

private:
    QTemporaryDir ordner_;
    QProcess prozess_;
};
