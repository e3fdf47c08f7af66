/*
 * Turns both versions into lists of whole numbers and compares them position by position from the
 * left, so the first unequal pair decides and equal versions are not newer.
 */
#include "VokamiCore/Aktualisierung/Versionsvergleich.h"

#include <QList>

namespace {

qint64 versionsteil(QStringView teil) {
    QStringView ziffern = teil;
    // The sign is set aside only for the digit test: "-3" gives -3, while "3rc" and a lone "+"
    // give 0.
    if (ziffern.startsWith(u'+') || ziffern.startsWith(u'-')) ziffern = ziffern.mid(1);
    if (ziffern.isEmpty()) return 0;
    for (QChar c : ziffern)
        if (c < u'0' || c > u'9') return 0;
    bool ok = false;
    const qint64 wert = teil.toLongLong(&ok); // false on overflow
    return ok ? wert : 0;
}

QList<qint64> teile(const QString& version) {
    QList<qint64> zahlen;
    for (const auto& teil : QStringView(version).split(u'.', Qt::SkipEmptyParts))
        zahlen.append(versionsteil(teil));
    return zahlen;
}

} // namespace

namespace Versionsvergleich {

bool istNeuer(const QString& a, const QString& b) {
    const auto x = teile(a);
    const auto y = teile(b);
    for (qsizetype i = 0; i < std::max(x.size(), y.size()); ++i) {
        const qint64 l = i < x.size() ? x[i] : 0;
        const qint64 r = i < y.size() ? y[i] : 0;
        if (l != r) return l > r;
    }
    return false;
}

} // namespace Versionsvergleich
