#include "VokamiCore/Verarbeitung/LatenzDatei.h"

#include "VokamiCore/Grundlagen/DateiLog.h"
#include "VokamiCore/Grundlagen/Pfade.h"
#include "VokamiCore/Grundlagen/SichereDatei.h"
#include "VokamiCore/Verarbeitung/LatenzMessung.h"

#include <QFileInfo>

namespace LatenzDatei {

QString standardPfad() {
    return Pfade::zustand() + QStringLiteral("/vokami-latenz.jsonl");
}

bool haengeAn(const LatenzMessung& messung, const QString& pfad) {
    Pfade::erzeugePrivatenOrdner(QFileInfo(pfad).absolutePath());
    const QByteArray zeile = messung.jsonl().toUtf8() + '\n';
    // Created 0600 from the first byte; O_APPEND keeps concurrent lines whole, and a line
    // a full disk cuts short is taken back.
    const QString fehler = SichereDatei::haengeAn(pfad, zeile);
    if (fehler.isEmpty()) return true;
    log().schreibe(QStringLiteral("FEHLER: Latenzzeile nicht geschrieben (") + fehler +
                   QStringLiteral("): ") + pfad);
    return false;
}

} // namespace LatenzDatei
