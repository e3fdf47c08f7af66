#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

// The date forms the agent's calendar tools accept, tried in this order on the trimmed
// text: with seconds and an offset ("2026-07-04T14:00:00+02:00", "…Z"), with seconds,
// with minutes, with a blank for "T" ("2026-07-04 14:00"), a bare date (midnight). Texts
// without an offset are local time.
namespace IsoDatum {
std::optional<QDateTime> lies(const QString& text);
}
