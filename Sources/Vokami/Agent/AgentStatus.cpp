/*
 * Turns a line of agent output into a short localised status by way of a fixed table from tool
 * name to text key. A line is matched against a prefix, cut at its commas, and its first piece
 * looked up; the key found is resolved to text only at the end. The full key list comes from the
 * same table, so a new entry reaches both the lookup and that list.
 */
#include "Vokami/Agent/AgentStatus.h"

#include "VokamiCore/Grundlagen/Leerraum.h"
#include "VokamiCore/Texte/Texte.h"

#include <QHash>

namespace AgentStatus {
namespace {

// Built on the first call and constant afterwards, so the iterators taken from it stay valid.
// Several tools may share one key.
const QHash<QString, QString>& tabelle() {
    static const QHash<QString, QString> t = {
        {QStringLiteral("bildschirm_lesen"), QStringLiteral("agent.bildschirm")},
        {QStringLiteral("seite_lesen"), QStringLiteral("agent.seite")},
        {QStringLiteral("web_suche"), QStringLiteral("agent.suche")},
        {QStringLiteral("rechne"), QStringLiteral("agent.rechnet")},
        {QStringLiteral("datei_suchen"), QStringLiteral("agent.dateisuche")},
        {QStringLiteral("ordner_listen"), QStringLiteral("agent.dateisuche")},
        {QStringLiteral("im_finder_oeffnen"), QStringLiteral("agent.dateisuche")},
        {QStringLiteral("web_oeffnen"), QStringLiteral("agent.steuert")},
        {QStringLiteral("datei_lesen"), QStringLiteral("agent.dateilesen")},
        {QStringLiteral("datei_schreiben"), QStringLiteral("agent.dateischreiben")},
        {QStringLiteral("termine_abfragen"), QStringLiteral("agent.kalenderstatus")},
        {QStringLiteral("termin_anlegen"), QStringLiteral("agent.kalenderstatus")},
        {QStringLiteral("erinnerung_anlegen"), QStringLiteral("agent.kalenderstatus")},
        {QStringLiteral("shortcuts_liste"), QStringLiteral("agent.shortcut")},
        {QStringLiteral("shortcut_ausfuehren"), QStringLiteral("agent.shortcut")},
        {QStringLiteral("skript_ausfuehren"), QStringLiteral("agent.steuert")},
        {QStringLiteral("app_oeffnen"), QStringLiteral("agent.steuert")},
        {QStringLiteral("app_beenden"), QStringLiteral("agent.steuert")},
        {QStringLiteral("ui_klicken"), QStringLiteral("agent.steuert")},
        {QStringLiteral("ui_tippen"), QStringLiteral("agent.steuert")},
        {QStringLiteral("ui_lesen"), QStringLiteral("agent.uiliest")},
        {QStringLiteral("zwischenablage_lesen"), QStringLiteral("agent.clipboard")},
        {QStringLiteral("zwischenablage_schreiben"), QStringLiteral("agent.clipboard")},
        {QStringLiteral("shell_ausfuehren"), QStringLiteral("agent.shellstatus")},
        {QStringLiteral("datei_verschieben"), QStringLiteral("agent.dateiorg")},
        {QStringLiteral("datei_umbenennen"), QStringLiteral("agent.dateiorg")},
        {QStringLiteral("datei_papierkorb"), QStringLiteral("agent.dateiorg")},
    };
    return t;
}

} // namespace

// The match is exact and case-sensitive.
std::optional<QString> schluessel(const QString& werkzeug) {
    const auto it = tabelle().constFind(werkzeug);
    if (it == tabelle().constEnd()) return std::nullopt;
    return *it;
}

QStringList alleSchluessel() {
    // Shared keys come out once per tool, such as agent.dateisuche, and in no fixed hash order;
    // hence the deduplication and the sort.
    QStringList s = tabelle().values();
    s.removeDuplicates();
    s.sort();
    return s;
}

// "→ Tool-Calls:rechne,web_suche" splits into two pieces and gives the text for agent.rechnet.
std::optional<QString> aus(const QString& zeile) {
    static const QString praefix = QStringLiteral("→ Tool-Calls:");
    if (!zeile.startsWith(praefix)) return std::nullopt;
    QStringList stuecke;
    for (const QString& teil : zeile.mid(praefix.size()).split(u',', Qt::SkipEmptyParts))
        stuecke.append(Leerraum::ohneRandBlanks(teil));
    // Nothing but commas, or nothing at all, after the prefix leaves no piece, and first() needs
    // one.
    if (stuecke.isEmpty()) return std::nullopt;
    // Later tools are not tried when the first has no key.
    const auto key = schluessel(stuecke.first());
    if (!key) return std::nullopt;
    return Texte::text(*key);
}

} // namespace AgentStatus
