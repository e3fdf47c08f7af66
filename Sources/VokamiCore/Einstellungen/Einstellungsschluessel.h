#pragma once

#include <QtGlobal>

// The plain settings in one table: each one's key in the settings file, its type and its
// default. Einstellungen reads and writes them through this table only, so a key is
// spelled once. Settings kept as JSON (hotkeys, lists, prompts) and the secret key are
// handled there by hand.
namespace Einstellungsschluessel {

template <class T> struct Schluessel {
    const char* name;
    T standard;
};
using Text = Schluessel<const char*>;
using Flag = Schluessel<bool>;
using Zahl = Schluessel<qint64>;
using Kommazahl = Schluessel<double>;

// Texts: a stored string (or number, in its text form), else the default.
inline constexpr Text serverURL{"serverURL", "http://127.0.0.1:8000"};
inline constexpr Text vokabular{"vokabular", ""};
inline constexpr Text diktatProfil{"diktatProfil", "Keins"};
inline constexpr Text proxyURL{"proxyURL", ""};
inline constexpr Text nutzerName{"nutzerName", ""};
inline constexpr Text profilRolle{"profilRolle", ""};
inline constexpr Text profilSignatur{"profilSignatur", ""};
inline constexpr Text profilProjekte{"profilProjekte", ""};
inline constexpr Text profilKontakte{"profilKontakte", ""};
inline constexpr Text profilTon{"profilTon", ""};
inline constexpr Text nutzerProfil{"nutzerProfil", ""};
inline constexpr Text diktatSprache{"sprache", "de"};
inline constexpr Text soundName{"soundName", "bloom"};
inline constexpr Text hudFarbe{"hudFarbe", "#4FB4FF"};
inline constexpr Text mikrofonUID{"mikrofonUID", ""};
inline constexpr Text liveAnzeigeStil{"liveAnzeigeStil", "pille"};
inline constexpr Text agentModell{"agentModell", ""};
inline constexpr Text diktatModell{"diktatModell", ""};
inline constexpr Text byokAgentModell{"byokAgentModell", ""};
inline constexpr Text byokDiktatModell{"byokDiktatModell", ""};
// These four have a rule of their own in Einstellungen (migrated, checked, following
// the system, clamped).
inline constexpr Text schreibstil{"schreibstil", "Normal"};
inline constexpr Text hudStil{"hudStil", ""};
inline constexpr Text uiSprache{"uiSprache", ""};
// Own-key providers (read after a one-time migration from the single old slot) and the
// prompts the server sent (empty: the built-in one applies).
inline constexpr Text byokAgentProvider{"byokAgentProvider", ""};
inline constexpr Text byokDiktatProvider{"byokDiktatProvider", ""};
inline constexpr Text byokProviderID{"byokProviderID", ""};
inline constexpr Text cleanupPromptServer{"cleanupPromptServer", ""};
inline constexpr Text editPromptServer{"editPromptServer", ""};

// Flags. Default true: only a stored Boolean counts; default false: the suite's
// converting Boolean read.
inline constexpr Flag soundAktiv{"soundAktiv", true};
inline constexpr Flag startVerzoegerungAktiv{"startVerzoegerungAktiv", true};
inline constexpr Flag diffAnzeigeAktiv{"diffAnzeigeAktiv", true};
inline constexpr Flag aiVerlaufAktiv{"aiVerlaufAktiv", true};
inline constexpr Flag auroraAktiv{"auroraAktiv", true};
inline constexpr Flag livePilleAktiv{"livePilleAktiv", true};
inline constexpr Flag glasEffektAktiv{"glasEffektAktiv", true};
inline constexpr Flag dsgvoModus{"dsgvoModus", true};
inline constexpr Flag lockPerTaste{"lockPerTaste", false};
inline constexpr Flag zwischenablageModus{"zwischenablageModus", false};
inline constexpr Flag agentDateienAktiv{"agentDateienAktiv", false};
inline constexpr Flag agentKalenderAktiv{"agentKalenderAktiv", false};
inline constexpr Flag agentShortcutsAktiv{"agentShortcutsAktiv", false};
inline constexpr Flag agentMacSteuernAktiv{"agentMacSteuernAktiv", false};
inline constexpr Flag agentShellAktiv{"agentShellAktiv", false};
inline constexpr Flag agentVollmacht{"agentVollmacht", false};
inline constexpr Flag yoloModus{"yoloModus", false};
inline constexpr Flag datenSpendeAktiv{"datenSpendeAktiv", false};
// Marks of one-time migrations of stored data.
inline constexpr Flag byokSlotMigrationErledigt{"byokSlotMigrationErledigt", false};
inline constexpr Flag byokThinkingStufeMigriert{"byokThinkingStufeMigriert", false};

// Numbers: only a stored number of the right kind counts.
inline constexpr Zahl aufnahmeLautstaerke{"aufnahmeLautstaerke", 0};
inline constexpr Zahl startVerzoegerungMs{"startVerzoegerungMs", 500};
inline constexpr Kommazahl hudGroesse{"hudGroesse", 1.0};

} // namespace Einstellungsschluessel
