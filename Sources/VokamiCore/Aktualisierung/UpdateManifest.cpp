/*
 * Parses the release manifest from JSON into typed values and refuses the whole text at the first
 * field that does not fit. The version and the paths go through their own checks before they are
 * accepted, since they are meant to become names on disk. Unknown keys are ignored and an empty
 * file list passes here; what the list must contain is decided by the code that compares it with
 * the archive.
 */
#include "VokamiCore/Aktualisierung/UpdateManifest.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

#include <cmath>

namespace {

// Lower-case digits only. An empty text passes, so the caller checks the length as well.
bool istHex(const QString& text) {
    for (QChar c : text)
        if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f'))) return false;
    return true;
}

} // namespace

bool UpdateManifest::istSichererPfad(const QString& pfad) {
    if (pfad.isEmpty() || pfad.size() > 1024) return false;
    for (QChar c : pfad)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f || c == u'\\') return false;
    // Splitting keeps empty parts, which is what refuses absolute paths and doubled or trailing
    // slashes: "/etc/x" gives "", "etc", "x". "bin/vokami" passes, "bin/../x" does not.
    for (const QString& teil : pfad.split(u'/'))
        if (teil.isEmpty() || teil == u"." || teil == u"..") return false;
    return true;
}

// A slash is not among the allowed characters, so the version cannot span two path levels:
// "1.2.0+b1" passes, "1/2" does not.
bool UpdateManifest::istSichereVersion(const QString& version) {
    if (version.isEmpty() || version.size() > 64 || version == u"." || version == u"..")
        return false;
    for (QChar c : version) {
        const bool erlaubt = (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') ||
                             (c >= u'A' && c <= u'Z') || c == u'.' || c == u'+' || c == u'-' ||
                             c == u'_';
        if (!erlaubt) return false;
    }
    return true;
}

std::optional<UpdateManifest> UpdateManifest::lies(const QByteArray& json, qint64 groessenGrenze,
                                                   QString& grund) {
    QJsonParseError fehler{};
    const QJsonDocument dokument = QJsonDocument::fromJson(json, &fehler);
    if (fehler.error != QJsonParseError::NoError || !dokument.isObject()) {
        grund = QStringLiteral("kein JSON-Objekt");
        return std::nullopt;
    }
    const QJsonObject o = dokument.object();
    UpdateManifest m;
    const QJsonValue plattform = o.value(QStringLiteral("platform"));
    const QJsonValue version = o.value(QStringLiteral("version"));
    const QJsonValue dateien = o.value(QStringLiteral("files"));
    if (!plattform.isString() || !version.isString() || !dateien.isArray()) {
        grund = QStringLiteral("platform, version oder files fehlt");
        return std::nullopt;
    }
    m.plattform = plattform.toString();
    m.version = version.toString();
    if (!istSichereVersion(m.version)) {
        grund = QStringLiteral("Version unzulässig");
        return std::nullopt;
    }
    QSet<QString> gesehen;
    for (const QJsonValue& eintrag : dateien.toArray()) {
        // A value that is no object becomes an empty one here; the isObject check below then
        // refuses it with the missing fields.
        const QJsonObject d = eintrag.toObject();
        const QJsonValue pfad = d.value(QStringLiteral("path"));
        const QJsonValue groesse = d.value(QStringLiteral("size"));
        const QJsonValue sha = d.value(QStringLiteral("sha256"));
        const QJsonValue modus = d.value(QStringLiteral("mode"));
        if (!eintrag.isObject() || !pfad.isString() || !groesse.isDouble() || !sha.isString() ||
            !modus.isString()) {
            grund = QStringLiteral("Dateieintrag unvollständig");
            return std::nullopt;
        }
        Datei datei;
        datei.pfad = pfad.toString();
        if (!istSichererPfad(datei.pfad)) {
            grund = QStringLiteral("unsicherer Pfad");
            return std::nullopt;
        }
        // Compares exact text, so "a" and "A" are two paths. Later code relies on listed paths
        // being unique when it compares counts.
        if (gesehen.contains(datei.pfad)) {
            grund = QStringLiteral("Pfad doppelt gelistet");
            return std::nullopt;
        }
        gesehen.insert(datei.pfad);
        const double g = groesse.toDouble();
        // JSON numbers arrive as double. Negative values, fractions such as 12.5 and values over
        // the limit are refused before the cast, because converting a double outside the range of
        // qint64 is undefined.
        if (g < 0 || std::floor(g) != g || g > static_cast<double>(groessenGrenze)) {
            grund = QStringLiteral("Größe unzulässig");
            return std::nullopt;
        }
        datei.groesse = static_cast<qint64>(g);
        const QString hex = sha.toString();
        // QByteArray::fromHex skips characters that are not hex digits, so the text is checked
        // first. 64 digits then give exactly 32 bytes.
        if (hex.size() != 64 || !istHex(hex)) {
            grund = QStringLiteral("sha256 unzulässig");
            return std::nullopt;
        }
        datei.sha256 = QByteArray::fromHex(hex.toLatin1());
        // Only these two spellings are accepted, so a manifest cannot ask for other bits: "4755"
        // or "755" is refused.
        if (modus.toString() == u"0644")
            datei.modus = 0644;
        else if (modus.toString() == u"0755")
            datei.modus = 0755;
        else {
            grund = QStringLiteral("mode unzulässig");
            return std::nullopt;
        }
        m.dateien.append(datei);
    }
    return m;
}
