/*
 * Derives a name prefix from a server's display name and converts the server's configuration to
 * and from JSON, where one missing or unreadable field rejects the whole record.
 */
#include "VokamiCore/Einstellungen/MCPServerKonfig.h"

#include "VokamiCore/Grundlagen/JsonFelder.h"

#include <QTextBoundaryFinder>

namespace {
// One user-perceived character of the lower-cased name: a single ASCII letter, or a
// number of any script.
bool bleibt(QStringView zeichen) {
    if (zeichen.size() == 1 && zeichen.front() >= u'a' && zeichen.front() <= u'z') return true;
    // Decoding to UCS-4 first keeps digits outside the basic plane, which take two QChars; the
    // first code point decides for the whole character.
    return QChar::isNumber(zeichen.toUcs4().value(0));
}
} // namespace

// Replaces each character that bleibt() refuses with one underscore, then trims underscores at
// both ends: "Mein Server 2!" becomes "mein_server_2_" and then "mein_server_2". Going by
// grapheme, a letter with a combining accent gives one underscore, not two.
QString MCPServerKonfig::praefix() const {
    const QString klein = name.toLower();
    QString ergebnis;
    QTextBoundaryFinder grenzen(QTextBoundaryFinder::Grapheme, klein);
    qsizetype anfang = 0;
    for (qsizetype ende = grenzen.toNextBoundary(); ende != -1; ende = grenzen.toNextBoundary()) {
        const QStringView zeichen = QStringView(klein).mid(anfang, ende - anfang);
        if (bleibt(zeichen))
            ergebnis += zeichen;
        else
            ergebnis += u'_';
        anfang = ende;
    }
    qsizetype vorn = 0;
    qsizetype hinten = ergebnis.size();
    while (vorn < hinten && ergebnis.at(vorn) == u'_')
        ++vorn;
    while (hinten > vorn && ergebnis.at(hinten - 1) == u'_')
        --hinten;
    // Nothing is left when the name is empty or holds no kept character, such as "!!!", so a fixed
    // word stands in.
    if (vorn == hinten) return QStringLiteral("server");
    return ergebnis.mid(vorn, hinten - vorn);
}

QJsonObject MCPServerKonfig::json() const {
    return QJsonObject{
        {QStringLiteral("id"), JsonFelder::uuidText(id)},
        {QStringLiteral("name"), name},
        {QStringLiteral("befehl"), befehl},
        {QStringLiteral("aktiv"), aktiv},
    };
}

std::optional<MCPServerKonfig> MCPServerKonfig::ausJson(const QJsonValue& wert) {
    if (!wert.isObject()) return std::nullopt;
    const QJsonObject o = wert.toObject();
    const auto id = JsonFelder::uuid(o.value(QStringLiteral("id")));
    const auto name = JsonFelder::text(o, QStringLiteral("name"));
    const auto befehl = JsonFelder::text(o, QStringLiteral("befehl"));
    const auto aktiv = JsonFelder::wahrheit(o, QStringLiteral("aktiv"));
    if (!id || !name || !befehl || !aktiv) return std::nullopt;
    return MCPServerKonfig{*id, *name, *befehl, *aktiv};
}
