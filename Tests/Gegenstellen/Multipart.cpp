/*
 * Reads the boundary from a Content-Type value and cuts a multipart body at it into parts with
 * name, file name, type and data. grenze() supplies the boundary that zerlege() needs. A body that
 * breaks off inside a part yields just the parts completed before it.
 */
#include "Gegenstellen/Multipart.h"

#include <QRegularExpression>

namespace Multipart {

QByteArray grenze(const QByteArray& contentType) {
    static const QRegularExpression muster(QStringLiteral("boundary=\"?([^\";]+)\"?"));
    const auto treffer = muster.match(QString::fromLatin1(contentType));
    return treffer.hasMatch() ? treffer.captured(1).toLatin1() : QByteArray();
}

QList<MultipartTeil> zerlege(const QByteArray& koerper, const QByteArray& grenze) {
    QList<MultipartTeil> teile;
    const QByteArray trenner = "--" + grenze;
    qsizetype pos = koerper.indexOf(trenner);
    while (pos >= 0) {
        pos += trenner.size();
        // Two dashes after the boundary mark the end of the body.
        if (koerper.mid(pos, 2) == "--") break;
        pos += 2; // CR LF after the boundary
        const auto kopfEnde = koerper.indexOf("\r\n\r\n", pos);
        if (kopfEnde < 0) break;
        MultipartTeil teil;
        for (const QByteArray& zeile : koerper.mid(pos, kopfEnde - pos).split('\n')) {
            const QByteArray z = zeile.trimmed();
            if (z.toLower().startsWith("content-type:")) teil.typ = z.mid(13).trimmed();
            if (!z.toLower().startsWith("content-disposition:")) continue;
            // The [^e] keeps this from matching inside filename="…", where an e stands before
            // "name".
            static const QRegularExpression name(QStringLiteral("[^e]name=\"([^\"]*)\""));
            static const QRegularExpression datei(QStringLiteral("filename=\"([^\"]*)\""));
            const QString text = QString::fromUtf8(z);
            if (auto t = name.match(text); t.hasMatch()) teil.name = t.captured(1);
            if (auto t = datei.match(text); t.hasMatch()) teil.dateiname = t.captured(1);
        }
        const auto datenStart = kopfEnde + 4;
        // The CR LF before a boundary belongs to the delimiter, not to the data.
        const auto naechste = koerper.indexOf("\r\n" + trenner, datenStart);
        if (naechste < 0) break;
        teil.daten = koerper.mid(datenStart, naechste - datenStart);
        teile.append(teil);
        // Skips only that CR LF, leaving pos on the boundary, as the loop expects.
        pos = naechste + 2;
    }
    return teile;
}

} // namespace Multipart
