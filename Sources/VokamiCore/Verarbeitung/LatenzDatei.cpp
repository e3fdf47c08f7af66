#include "VokamiCore/Verarbeitung/LatenzDatei.h"

#include "VokamiCore/Grundlagen/Pfade.h"
#include "VokamiCore/Verarbeitung/LatenzMessung.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace LatenzDatei {

QString standardPfad() {
    return Pfade::zustand() + QStringLiteral("/vokami-latenz.jsonl");
}

bool haengeAn(const LatenzMessung& messung, const QString& pfad) {
    Pfade::erzeugePrivatenOrdner(QFileInfo(pfad).absolutePath());
    const QByteArray zeile = messung.jsonl().toUtf8() + '\n';
    // Created 0600 from the first byte; O_APPEND keeps concurrent lines whole.
    const int fd = ::open(QFile::encodeName(pfad).constData(),
                          O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    qsizetype geschrieben = 0;
    while (geschrieben < zeile.size()) {
        const ssize_t n =
            ::write(fd, zeile.constData() + geschrieben, size_t(zeile.size() - geschrieben));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        geschrieben += n;
    }
    ::close(fd);
    return geschrieben == zeile.size();
}

} // namespace LatenzDatei
