#include "VokamiCore/Grundlagen/DateiLog.h"

#include "VokamiCore/Grundlagen/Pfade.h"
#include "VokamiCore/Grundlagen/SichereDatei.h"

#include <QDateTime>
#include <QFileInfo>
#include <QTimeZone>

#include <algorithm>
#include <cstdio>
#include <sys/stat.h>

DateiLog::DateiLog()
    : DateiLog(Pfade::zustand() + QStringLiteral("/vokami.log")) {}

DateiLog::DateiLog(QString pfad)
    : pfad_(std::move(pfad)) {
    Pfade::erzeugePrivatenOrdner(QFileInfo(pfad_).absolutePath());
    ::chmod(QFile::encodeName(pfad_).constData(), 0600);
}

QString DateiLog::datumText(const QDateTime& zeit) {
    return zeit.toUTC().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + QStringLiteral(" +0000");
}

QString DateiLog::einzeilig(const QString& text) {
    const auto istSteuerzeichen = [](QChar c) {
        const char16_t u = c.unicode();
        return u < 0x20 || u == 0x7F || (u >= 0x80 && u < 0xA0) || u == 0x2028 || u == 0x2029;
    };
    if (std::none_of(text.begin(), text.end(), istSteuerzeichen)) return text;
    QString ergebnis;
    ergebnis.reserve(text.size() + 8);
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'\n':
            ergebnis += QLatin1String("\\n");
            break;
        case u'\r':
            ergebnis += QLatin1String("\\r");
            break;
        case u'\t':
            ergebnis += QLatin1String("\\t");
            break;
        default:
            if (!istSteuerzeichen(c))
                ergebnis += c;
            else if (c.unicode() < 0x100)
                ergebnis += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
            else
                ergebnis += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
        }
    }
    return ergebnis;
}

bool DateiLog::schreibe(const QString& text) {
    const QByteArray zeile = (datumText(QDateTime::currentDateTimeUtc()) + QLatin1Char(' ') +
                              einzeilig(text) + QLatin1Char('\n'))
                                 .toUtf8();
    std::lock_guard lock(sperre_);
    if (verloren_ > 0) {
        // The first line that fits again says what is missing before it, and why.
        const QString bericht =
            QStringLiteral("FEHLER: %1 Logzeile(n) nicht geschrieben (").arg(verloren_) +
            verlustGrund_ + QLatin1Char(')');
        const QByteArray vorweg = (datumText(QDateTime::currentDateTimeUtc()) + QLatin1Char(' ') +
                                   bericht + QLatin1Char('\n'))
                                      .toUtf8();
        if (SichereDatei::haengeAn(pfad_, vorweg).isEmpty()) verloren_ = 0;
    }
    // Created 0600 from the start: there is no moment in which others could read it.
    const QString fehler = SichereDatei::haengeAn(pfad_, zeile);
    if (fehler.isEmpty()) return true;
    if (verloren_ == 0 || fehler != verlustGrund_)
        std::fprintf(stderr, "vokami: Log nicht schreibbar (%s): %s\n", qPrintable(fehler),
                     qPrintable(pfad_));
    ++verloren_;
    verlustGrund_ = fehler;
    return false;
}

qint64 DateiLog::verloreneZeilen() const {
    std::lock_guard lock(sperre_);
    return verloren_;
}

DateiLog& log() {
    static DateiLog instanz;
    return instanz;
}
