/*
 * Stores folder aliases as JSON, turns their paths into full ones and looks them up for the agent.
 * kontext and loese both pass the stored path through aufgeloest, so the prompt and a lookup give
 * the same path for an alias. The stored path keeps its "~".
 */
#include "VokamiCore/Einstellungen/PfadAlias.h"

#include "VokamiCore/Grundlagen/JsonFelder.h"
#include "VokamiCore/Grundlagen/Leerraum.h"

#include <QStringList>

QString PfadAlias::aufgeloest(const QString& heim) const {
    if (pfad == u"~") return heim;
    // mid(1) drops only the "~" and keeps the slash: "~/Musik" with heim "/home/a" becomes
    // "/home/a/Musik".
    if (pfad.startsWith(u"~/")) return heim + pfad.mid(1);
    return pfad;
}

QString PfadAlias::kontext(const QList<PfadAlias>& aliase, const QString& heim) {
    QStringList zeilen;
    for (const PfadAlias& a : aliase) {
        if (Leerraum::istBlank(a.name) || Leerraum::istBlank(a.pfad)) continue;
        zeilen << a.name + QStringLiteral(" = ") + a.aufgeloest(heim);
    }
    // Without a usable alias the heading is left out too.
    if (zeilen.isEmpty()) return {};
    return QStringLiteral("KNOWN FOLDERS (use these paths directly when the user names them):\n") +
           zeilen.join(u'\n');
}

std::optional<QString> PfadAlias::loese(const QString& name, const QList<PfadAlias>& aliase,
                                        const QString& heim) {
    const QString gesucht = Leerraum::ohneRandBlanks(name).toLower();
    for (const PfadAlias& a : aliase)
        if (Leerraum::ohneRandBlanks(a.name).toLower() == gesucht) return a.aufgeloest(heim);
    return std::nullopt;
}

QJsonObject PfadAlias::json() const {
    return QJsonObject{
        {QStringLiteral("id"), JsonFelder::uuidText(id)},
        {QStringLiteral("name"), name},
        {QStringLiteral("pfad"), pfad},
    };
}

std::optional<PfadAlias> PfadAlias::ausJson(const QJsonValue& wert) {
    if (!wert.isObject()) return std::nullopt;
    const QJsonObject o = wert.toObject();
    const auto id = JsonFelder::uuid(o.value(QStringLiteral("id")));
    const auto name = JsonFelder::text(o, QStringLiteral("name"));
    const auto pfad = JsonFelder::text(o, QStringLiteral("pfad"));
    // One missing or mistyped field refuses the whole alias.
    if (!id || !name || !pfad) return std::nullopt;
    return PfadAlias{*id, *name, *pfad};
}
