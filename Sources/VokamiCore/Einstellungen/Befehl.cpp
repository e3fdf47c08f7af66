/*
 * Matches spoken text against a command's trigger phrases, converts commands to and from their
 * stored JSON, and supplies the built-in ones. Reading is strict: one missing or mistyped field
 * rejects the whole command instead of giving a partly filled one.
 */
#include "VokamiCore/Einstellungen/Befehl.h"

#include "VokamiCore/Grundlagen/JsonFelder.h"
#include "VokamiCore/Grundlagen/Leerraum.h"

bool Befehl::passt(const QString& text) const {
    const QString klein = text.toLower();
    for (const QString& teil : ausloeser.split(u',', Qt::SkipEmptyParts)) {
        // The phrase is trimmed because "tweet, twitter" splits into "tweet" and " twitter". A
        // part of blanks only survives SkipEmptyParts and becomes empty here; it must be skipped,
        // since contains("") is true for every text and the command would always fire.
        const QString phrase = Leerraum::ohneRandBlanks(teil).toLower();
        if (!phrase.isEmpty() && klein.contains(phrase)) return true;
    }
    return false;
}

QJsonObject Befehl::json() const {
    return QJsonObject{
        {QStringLiteral("id"), JsonFelder::uuidText(id)},
        {QStringLiteral("name"), name},
        {QStringLiteral("ausloeser"), ausloeser},
        {QStringLiteral("prompt"), prompt},
        {QStringLiteral("direktEinfuegen"), direktEinfuegen},
    };
}

std::optional<Befehl> Befehl::ausJson(const QJsonValue& wert) {
    if (!wert.isObject()) return std::nullopt;
    const QJsonObject o = wert.toObject();
    const auto id = JsonFelder::uuid(o.value(QStringLiteral("id")));
    const auto name = JsonFelder::text(o, QStringLiteral("name"));
    const auto ausloeser = JsonFelder::text(o, QStringLiteral("ausloeser"));
    const auto prompt = JsonFelder::text(o, QStringLiteral("prompt"));
    if (!id || !name || !ausloeser || !prompt) return std::nullopt;
    bool direkt = false;
    const QJsonValue roh = o.value(QStringLiteral("direktEinfuegen"));
    if (!roh.isUndefined() && !roh.isNull()) {
        // Only a missing or null flag falls back to false; a value such as 1 or "true" rejects the
        // command.
        if (!roh.isBool()) return std::nullopt;
        direkt = roh.toBool();
    }
    return Befehl{*id, *name, *ausloeser, *prompt, direkt};
}

const QList<Befehl>& Befehl::standard() {
    // The ids stay the same for all callers within a run but differ in the next, so they cannot
    // identify a built-in command across launches.
    static const QList<Befehl> liste{
        {QUuid::createUuid(), QStringLiteral("Tweet"), QStringLiteral("tweet, twitter"),
         QStringLiteral("Formuliere den Text als knackigen Tweet, maximal 280 Zeichen, ohne "
                        "Hashtags-Spam."),
         false},
        {QUuid::createUuid(), QStringLiteral("Stichpunkte"),
         QStringLiteral("stichpunkte, bullet, auflistung"),
         QStringLiteral("Wandle den Text in prägnante Stichpunkte mit Spiegelstrichen um."), false},
        {QUuid::createUuid(), QStringLiteral("Korrigieren"),
         QStringLiteral("korrigiere, rechtschreibung, grammatik"),
         QStringLiteral("Korrigiere Rechtschreibung und Grammatik. Ändere sonst nichts am Inhalt."),
         true},
    };
    return liste;
}
