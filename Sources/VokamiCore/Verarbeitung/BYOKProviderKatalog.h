#pragma once

#include "VokamiCore/Verarbeitung/BYOKProvider.h"

#include <QList>

#include <optional>

// The fixed list of own-key providers.
namespace BYOKProviderKatalog {
const QList<BYOKProvider>& alle();
// Exact, case-sensitive match of the id.
std::optional<BYOKProvider> finde(const QString& id);
} // namespace BYOKProviderKatalog
