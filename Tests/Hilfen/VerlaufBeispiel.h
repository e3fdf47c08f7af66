#pragma once

#include "VokamiCore/Verlauf/VerlaufEintrag.h"

#include <QDateTime>

#include <optional>

// A history entry of the pictures' fixed day, 2 March 2026, at the given time.
inline VerlaufEintrag verlaufBeispiel(const char* art, const char* text,
                                      std::optional<QString> gesagt, int stunde, int minute) {
    VerlaufEintrag e = VerlaufEintrag::neu(QString::fromUtf8(art), QString::fromUtf8(text), gesagt);
    e.datum = QDateTime(QDate(2026, 3, 2), QTime(stunde, minute), Qt::LocalTime);
    return e;
}
