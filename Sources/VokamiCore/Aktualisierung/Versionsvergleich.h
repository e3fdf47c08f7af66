#pragma once

#include <QString>

// Dotted decimal versions ("1.10" after "1.9"; "1.2" equals "1.2.0").
namespace Versionsvergleich {
// Split at ".", empty pieces dropped; a piece that is no whole int64 (optional sign)
// counts as 0; missing positions count as 0; the first differing position decides.
bool istNeuer(const QString& a, const QString& b);
} // namespace Versionsvergleich
