#pragma once

#include "Hilfen/GeschriebenesLog.h"
#include "VokamiCore/Grundlagen/DateiLog.h"

#include <QFile>
#include <QStringList>

// The messages the run's log got since this was made, without their date prefix and
// without the HTTP door's line per request.
class LogZeilen {
public:
    LogZeilen()
        : anfang_(QFile(geschriebenesLog()).size()) {}

    QStringList neue() const {
        QFile datei(geschriebenesLog());
        if (!datei.open(QIODevice::ReadOnly)) return {};
        datei.seek(anfang_);
        QStringList zeilen;
        for (const QString& zeile : QString::fromUtf8(datei.readAll()).split(u'\n')) {
            // "YYYY-MM-DD HH:MM:SS +0000 message"
            if (zeile.size() <= 26) continue;
            const QString nachricht = zeile.mid(26);
            if (!nachricht.startsWith(QLatin1String("HTTP "))) zeilen.append(nachricht);
        }
        return zeilen;
    }

private:
    qint64 anfang_;
};
