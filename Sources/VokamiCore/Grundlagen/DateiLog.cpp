#include "VokamiCore/Grundlagen/DateiLog.h"

#include "VokamiCore/Grundlagen/Pfade.h"

#include <QDateTime>
#include <QFileInfo>
#include <QTimeZone>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

DateiLog::DateiLog()
    : DateiLog(Pfade::zustand() + QStringLiteral("/vokami.log")) {}

DateiLog::DateiLog(QString pfad)
    : pfad_(std::move(pfad)) {
    Pfade::erzeugePrivatenOrdner(QFileInfo(pfad_).absolutePath());
    ::chmod(QFile::encodeName(pfad_).constData(), 0600);
}

QString DateiLog::datumText(const QDateTime& zeit) {
    return zeit.toUTC().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + QStringLiteral(" +0000");
}

void DateiLog::schreibe(const QString& text) {
    const QByteArray zeile =
        (datumText(QDateTime::currentDateTimeUtc()) + QLatin1Char(' ') + text + QLatin1Char('\n'))
            .toUtf8();
    const QByteArray name = QFile::encodeName(pfad_);
    std::lock_guard lock(sperre_);
    // Created 0600 from the start: there is no moment in which others could read it.
    const int fd = ::open(name.constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return;
    const char* daten = zeile.constData();
    qsizetype rest = zeile.size();
    while (rest > 0) {
        const ssize_t n = ::write(fd, daten, static_cast<size_t>(rest));
        if (n < 0) {
            if (errno == EINTR) continue;
            break;
        }
        daten += n;
        rest -= n;
    }
    ::close(fd);
}

DateiLog& log() {
    static DateiLog instanz;
    return instanz;
}
