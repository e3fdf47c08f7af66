/*
 * Makes server tool names usable as function names: bilde fits the characters and length,
 * eindeutig then settles clashes through a set its caller keeps.
 */
#include "VokamiCore/MCP/MCPWerkzeugName.h"

#include <QTextBoundaryFinder>

namespace {
bool erlaubt(QStringView zeichen) {
    if (zeichen.size() != 1) return false;
    const char16_t z = zeichen.front().unicode();
    return (z >= u'a' && z <= u'z') || (z >= u'A' && z <= u'Z') || (z >= u'0' && z <= u'9') ||
           z == u'_' || z == u'-';
}
} // namespace

namespace MCPWerkzeugName {

QString bilde(const QString& praefix, const QString& werkzeug) {
    const QString roh = praefix + u'_' + werkzeug;
    QString name;
    QTextBoundaryFinder grenzen(QTextBoundaryFinder::Grapheme, roh);
    qsizetype anfang = 0;
    for (qsizetype ende = grenzen.toNextBoundary(); ende != -1 && name.size() < laenge;
         ende = grenzen.toNextBoundary()) {
        const QStringView zeichen = QStringView(roh).mid(anfang, ende - anfang);
        // A letter followed by a combining accent is one grapheme of two units, so it gives a
        // single "_".
        name += erlaubt(zeichen) ? zeichen.front() : QChar(u'_');
        anfang = ende;
    }
    return name;
}

QString eindeutig(const QString& name, QSet<QString>& belegt) {
    QString kandidat = name;
    // With a name of 60 characters, suffixes up to "_999" stay within 64.
    for (int n = 2; belegt.contains(kandidat); ++n)
        kandidat = name + u'_' + QString::number(n);
    belegt.insert(kandidat);
    return kandidat;
}

} // namespace MCPWerkzeugName
