/*
 * Creates one temporary folder per process and points the XDG variables at subfolders of it. Both
 * public functions reach it through the same function-local static, so the first call creates the
 * folder and later ones get the same path.
 */
#include "TestUmgebung.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>

namespace {
QTemporaryDir* ordner() {
    // Lives for the whole test process; removed at exit.
    static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/vokami-test-XXXXXX"));
    return &dir;
}

void setzeOrdner(const char* variable, const QString& pfad) {
    QDir().mkpath(pfad);
    // mkpath() leaves the mode to the umask, which may let others in.
    QFile::setPermissions(pfad,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv(variable, QFile::encodeName(pfad));
}
} // namespace

namespace TestUmgebung {

void richteEin() {
    const QString basis = ordner()->path();
    setzeOrdner("XDG_CONFIG_HOME", basis + QStringLiteral("/config"));
    setzeOrdner("XDG_STATE_HOME", basis + QStringLiteral("/state"));
    setzeOrdner("XDG_CACHE_HOME", basis + QStringLiteral("/cache"));
    setzeOrdner("XDG_DATA_HOME", basis + QStringLiteral("/data"));
    setzeOrdner("XDG_RUNTIME_DIR", basis + QStringLiteral("/run"));
}

QString wurzel() {
    return ordner()->path();
}

} // namespace TestUmgebung
