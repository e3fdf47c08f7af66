#pragma once

#include "VokamiCore/Einstellungen/Befehl.h"
#include "VokamiCore/Einstellungen/Einstellungsregeln.h"
#include "VokamiCore/Einstellungen/Hotkey.h"
#include "VokamiCore/Einstellungen/MCPServerKonfig.h"
#include "VokamiCore/Einstellungen/PfadAlias.h"
#include "VokamiCore/Einstellungen/Textbaustein.h"

#include <QList>
#include <QString>
#include <QtGlobal>

#include <memory>
#include <optional>
#include <type_traits>

// Every stored setting in one table: its key in the settings file, its value type and its
// default. Einstellungen::lies/setze take these keys, so a key is spelled once and a value
// always has its key's type. How a type sits in the file:
//   texts: a string (a stored number also reads, in its text form);
//   flags: a Boolean; with default true only a stored Boolean counts, with default false
//          the suite's converting read ("yes", 1, ...) applies;
//   numbers: only a stored number of the right kind counts;
//   hotkeys: one JSON record as bytes; lists: a JSON array as bytes, read element by element.
// A key may carry a rule of its own; each one is named at its key. The API key lives in the
// secret store, not here (Einstellungen::groqAPIKey).
class Speicher;

namespace Einst {

// Copies the single old own-key provider to both slots, once (Einstellungen.cpp: it reads
// and writes keys of this table).
void migriereBYOKSlots(const std::shared_ptr<Speicher>& speicher);
// The dictation language nobody chose: the interface language when it is one of the six,
// else German; while no interface language is stored either, the desktop's language, and ""
// (the recogniser tells) when the desktop speaks none of the six, so nobody dictates against
// the English shown in its place (Einstellungen.cpp: it reads a key of this table).
QString diktatSpracheStandard(const std::shared_ptr<Speicher>& speicher);

template <class T>
using Vorgabe = std::conditional_t<std::is_same_v<T, QString>, const char*,
                                   std::conditional_t<std::is_arithmetic_v<T>, T, std::nullptr_t>>;

template <class T> struct Schluessel {
    using Wert = T;
    const char* name;
    // The default of texts, flags and numbers; other types default to an empty value.
    Vorgabe<T> standard{};
    // A default worked out on each read while nothing is stored; never stored.
    T (*standardVon)() = nullptr;
    // The same, worked out from other settings.
    T (*standardAus)(const std::shared_ptr<Speicher>&) = nullptr;
    // Runs before each read: a one-time migration of older stored data.
    void (*vorDemLesen)(const std::shared_ptr<Speicher>&) = nullptr;
    // The value handed out for the stored one; the stored value stays as it is.
    T (*gelesen)(const T&) = nullptr;
    // The value stored for the one handed in; nullopt removes the key.
    std::optional<T> (*geschrieben)(const T&) = nullptr;
};

using Text = Schluessel<QString>;
using Flag = Schluessel<bool>;
using Zahl = Schluessel<qint64>;
using Kommazahl = Schluessel<double>;
template <class E> using Liste = Schluessel<QList<E>>;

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
// Language code of dictation ("" lets the recogniser tell); while none is stored, the
// interface language's.
inline constexpr Text diktatSprache{
    .name = "sprache", .standard = "de", .standardAus = &diktatSpracheStandard};
inline constexpr Text soundName{"soundName", "bloom"};
inline constexpr Text hudFarbe{"hudFarbe", "#4FB4FF"};
// Input device identifier; empty for the system default.
inline constexpr Text mikrofonUID{"mikrofonUID", ""};
inline constexpr Text liveAnzeigeStil{"liveAnzeigeStil", "pille"};
inline constexpr Text agentModell{"agentModell", ""};
inline constexpr Text diktatModell{"diktatModell", ""};
inline constexpr Text byokAgentModell{"byokAgentModell", ""};
inline constexpr Text byokDiktatModell{"byokDiktatModell", ""};
// Legacy style names read as their current raw values.
inline constexpr Text schreibstil{
    .name = "schreibstil", .standard = "Normal", .gelesen = &Einstellungsregeln::migriereStil};
// A HUDStil raw value; anything else stored reads as "energie".
inline constexpr Text hudStil{
    .name = "hudStil", .standard = "", .gelesen = &Einstellungsregeln::bekannterHudStil};
// Interface language code; while none is stored, the system's language.
inline constexpr Text uiSprache{.name = "uiSprache",
                                .standardVon = &Einstellungsregeln::systemSprache};
// Own-key providers: read after the one-time copy from the single old slot.
inline constexpr Text byokAgentProvider{.name = "byokAgentProvider",
                                        .vorDemLesen = &migriereBYOKSlots};
inline constexpr Text byokDiktatProvider{.name = "byokDiktatProvider",
                                         .vorDemLesen = &migriereBYOKSlots};
// The single own-key provider of older versions; only the migration reads it.
inline constexpr Text byokProviderID{"byokProviderID", ""};
// The prompts the server sent; stored trimmed, and a blank one removes the key (the built-in
// prompt then applies, see Einstellungen::cleanupPrompt).
inline constexpr Text cleanupPromptServer{.name = "cleanupPromptServer",
                                          .geschrieben = &Einstellungsregeln::serverPrompt};
inline constexpr Text editPromptServer{.name = "editPromptServer",
                                       .geschrieben = &Einstellungsregeln::serverPrompt};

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

// Output volume in percent while recording (0 muted, 100 unchanged).
inline constexpr Zahl aufnahmeLautstaerke{"aufnahmeLautstaerke", 0};
// Written clamped to 0...1500; a value put there from outside is read unchanged.
inline constexpr Zahl startVerzoegerungMs{.name = "startVerzoegerungMs",
                                          .standard = 500,
                                          .geschrieben = &Einstellungsregeln::begrenzeVerzoegerung};
inline constexpr Kommazahl hudGroesse{"hudGroesse", 1.0};

// Hotkeys: unreadable data reads as the default and is kept aside (JsonListe).
inline constexpr Schluessel<Hotkey> diktatHotkey{.name = "diktatHotkey",
                                                 .standardVon = &Hotkey::diktatStandard};
inline constexpr Schluessel<Hotkey> aktionHotkey{.name = "aktionHotkey",
                                                 .standardVon = &Hotkey::aktionStandard};
inline constexpr Schluessel<Hotkey> lockHotkey{.name = "lockHotkey",
                                               .standardVon = &Hotkey::lockStandard};
// Optional: nullopt means no raw-text hotkey; writing nullopt removes the key.
inline constexpr Schluessel<std::optional<Hotkey>> rohtextHotkey{"rohtextHotkey"};

// Record lists: an undecodable element is skipped and the stored original kept aside;
// absent or unreadable data gives the default.
inline constexpr Liste<Textbaustein> textbausteine{
    .name = "textbausteine", .standardVon = [] { return Textbaustein::standard(); }};
inline constexpr Liste<Befehl> befehle{.name = "befehle",
                                       .standardVon = [] { return Befehl::standard(); }};
inline constexpr Liste<PfadAlias> verzeichnisAliase{"verzeichnisAliase"};
inline constexpr Liste<MCPServerKonfig> mcpServer{"mcpServer"};

} // namespace Einst
