#include "VokamiCore/Grundlagen/EinzelInstanz.h"

#include "VokamiCore/Grundlagen/Pfade.h"

#include <QFileInfo>
#include <QLockFile>

EinzelInstanz::EinzelInstanz()
    : EinzelInstanz(Pfade::laufzeit() + QStringLiteral("/vokami.lock")) {}

EinzelInstanz::EinzelInstanz(QString pfad)
    : pfad_(std::move(pfad)) {}

EinzelInstanz::~EinzelInstanz() = default;

bool EinzelInstanz::versuche(int wartenMs) {
    if (sperre_ && sperre_->isLocked()) return true;
    Pfade::erzeugePrivatenOrdner(QFileInfo(pfad_).absolutePath());
    sperre_ = std::make_unique<QLockFile>(pfad_);
    sperre_->setStaleLockTime(0); // only a dead owner makes a lock stale
    return sperre_->tryLock(std::max(0, wartenMs));
}
