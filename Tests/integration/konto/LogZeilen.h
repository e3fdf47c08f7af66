#pragma once

#include "VokamiCore/Grundlagen/DateiLog.h"

#include <QFile>
#include <QStringList>

// The messages the run's log got since this was made, without their date prefix.
class LogZeilen {
public:
    LogZeilen()
        : anfang_(QFile(log().pfad()).size()) {}

    QStringList neue() const {
        QFile datei(log().pfad());
        if (!datei.open(QIODevice::ReadOnly)) return {};
        datei.seek(anfang_);
        QStringList zeilen;
        for (const QString& zeile : QString::fromUtf8(datei.readAll()).split(u'\n')) {
            // "YYYY-MM-DD HH:MM:SS +0000 message"
            if (zeile.size() > 26) zeilen.append(zeile.mid(26));
        }
        return zeilen;
    }

private:
    qint64 anfang_;
};
