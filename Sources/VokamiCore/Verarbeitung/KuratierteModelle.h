#pragma once

#include "VokamiCore/Verarbeitung/KuratiertesModell.h"

#include <QList>

#include <optional>
#include <utility>

namespace KuratierteModelle {
const QList<KuratiertesModell>& alle();
// (backend, modell) of the model with exactly that id; display names never match.
std::optional<std::pair<QString, QString>> aufloesen(const QString& id);
} // namespace KuratierteModelle
