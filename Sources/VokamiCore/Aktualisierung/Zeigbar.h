#pragma once

#include <QString>

// Text from outside (server answers, archive names) goes into the log as one line:
// control characters replaced, length bounded.
inline QString zeigbar(const QString& text) {
    QString s = text.left(200);
    for (QChar& c : s)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f || c == QChar(0x2028) || c == QChar(0x2029))
            c = u'?';
    return s;
}
