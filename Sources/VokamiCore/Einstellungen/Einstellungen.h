#pragma once

#include "VokamiCore/Einstellungen/Befehl.h"
#include "VokamiCore/Einstellungen/Einstellungsschluessel.h"
#include "VokamiCore/Einstellungen/Hotkey.h"
#include "VokamiCore/Einstellungen/MCPServerKonfig.h"
#include "VokamiCore/Einstellungen/PfadAlias.h"
#include "VokamiCore/Einstellungen/Speicher.h"
#include "VokamiCore/Einstellungen/Textbaustein.h"

#include <QList>
#include <QString>

#include <memory>
#include <optional>

// Every setting of the app, read from and written to the settings suite on each
// access: nothing is cached, nothing registered in advance, no change notification.
// Make one on the spot (Einstellungen::standard()) or use the one handed to you; all
// values over the same suite see the same settings. Usable from any thread.
class Einstellungen {
public:
    explicit Einstellungen(std::shared_ptr<Speicher> speicher);
    // Over the application's own suite.
    static Einstellungen standard();

    const std::shared_ptr<Speicher>& speicher() const { return speicher_; }

    QString serverURL() const;
    void setzeServerURL(const QString& wert);

    Hotkey diktatHotkey() const;
    void setzeDiktatHotkey(const Hotkey& wert);
    Hotkey aktionHotkey() const;
    void setzeAktionHotkey(const Hotkey& wert);
    Hotkey lockHotkey() const;
    void setzeLockHotkey(const Hotkey& wert);
    // Optional: nullopt means no raw-text hotkey; writing nullopt removes the key.
    std::optional<Hotkey> rohtextHotkey() const;
    void setzeRohtextHotkey(const std::optional<Hotkey>& wert);

    bool lockPerTaste() const;
    void setzeLockPerTaste(bool wert);
    QString vokabular() const;
    void setzeVokabular(const QString& wert);
    // The stored raw value passed through migriereStil (the stored text stays as it is).
    QString schreibstil() const;
    void setzeSchreibstil(const QString& wert);
    QString diktatProfil() const;
    void setzeDiktatProfil(const QString& wert);
    // Kept in the secret store, never in the suite; "" when none is stored.
    QString groqAPIKey() const;
    // Returns false when the secret store did not take it (the old key stays).
    bool setzeGroqAPIKey(const QString& wert);
    QString proxyURL() const;
    void setzeProxyURL(const QString& wert);

    QString nutzerName() const;
    void setzeNutzerName(const QString& wert);
    QString profilRolle() const;
    void setzeProfilRolle(const QString& wert);
    QString profilSignatur() const;
    void setzeProfilSignatur(const QString& wert);
    QString profilProjekte() const;
    void setzeProfilProjekte(const QString& wert);
    QString profilKontakte() const;
    void setzeProfilKontakte(const QString& wert);
    QString profilTon() const;
    void setzeProfilTon(const QString& wert);
    QString nutzerProfil() const;
    void setzeNutzerProfil(const QString& wert);

    bool soundAktiv() const;
    void setzeSoundAktiv(bool wert);
    // Language code of dictation, stored under "sprache".
    QString diktatSprache() const;
    void setzeDiktatSprache(const QString& wert);
    // Interface language code; while none is stored, the system's language (not stored).
    QString uiSprache() const;
    void setzeUiSprache(const QString& wert);
    // Output volume in percent while recording (0 muted, 100 unchanged).
    qint64 aufnahmeLautstaerke() const;
    void setzeAufnahmeLautstaerke(qint64 wert);
    bool startVerzoegerungAktiv() const;
    void setzeStartVerzoegerungAktiv(bool wert);
    // The setter clamps to 0...1500; a value put there from outside is read unchanged.
    qint64 startVerzoegerungMs() const;
    void setzeStartVerzoegerungMs(qint64 wert);
    bool zwischenablageModus() const;
    void setzeZwischenablageModus(bool wert);
    QString soundName() const;
    void setzeSoundName(const QString& wert);
    // A HUDStil raw value; anything else stored reads as "energie".
    QString hudStil() const;
    void setzeHudStil(const QString& wert);
    QString hudFarbe() const;
    void setzeHudFarbe(const QString& wert);
    double hudGroesse() const;
    void setzeHudGroesse(double wert);
    // Input device identifier; empty for the system default.
    QString mikrofonUID() const;
    void setzeMikrofonUID(const QString& wert);
    bool diffAnzeigeAktiv() const;
    void setzeDiffAnzeigeAktiv(bool wert);
    QString liveAnzeigeStil() const;
    void setzeLiveAnzeigeStil(const QString& wert);
    bool aiVerlaufAktiv() const;
    void setzeAiVerlaufAktiv(bool wert);
    bool auroraAktiv() const;
    void setzeAuroraAktiv(bool wert);
    bool agentDateienAktiv() const;
    void setzeAgentDateienAktiv(bool wert);
    bool agentKalenderAktiv() const;
    void setzeAgentKalenderAktiv(bool wert);
    bool agentShortcutsAktiv() const;
    void setzeAgentShortcutsAktiv(bool wert);
    bool agentMacSteuernAktiv() const;
    void setzeAgentMacSteuernAktiv(bool wert);
    bool agentShellAktiv() const;
    void setzeAgentShellAktiv(bool wert);
    bool agentVollmacht() const;
    void setzeAgentVollmacht(bool wert);
    bool yoloModus() const;
    void setzeYoloModus(bool wert);
    bool livePilleAktiv() const;
    void setzeLivePilleAktiv(bool wert);
    bool datenSpendeAktiv() const;
    void setzeDatenSpendeAktiv(bool wert);
    bool glasEffektAktiv() const;
    void setzeGlasEffektAktiv(bool wert);
    bool dsgvoModus() const;
    void setzeDsgvoModus(bool wert);
    QString agentModell() const;
    void setzeAgentModell(const QString& wert);
    QString diktatModell() const;
    void setzeDiktatModell(const QString& wert);

    // Own-key slots. The provider getters first run the one-time slot migration.
    QString byokAgentProvider() const;
    void setzeByokAgentProvider(const QString& wert);
    QString byokDiktatProvider() const;
    void setzeByokDiktatProvider(const QString& wert);
    QString byokAgentModell() const;
    void setzeByokAgentModell(const QString& wert);
    QString byokDiktatModell() const;
    void setzeByokDiktatModell(const QString& wert);
    // Reasoning level per provider and model ("aus" when none); runs the one-time
    // level migration first.
    QString byokThinkingStufe(const QString& provider, const QString& modell) const;
    void setzeThinkingStufe(const QString& stufe, const QString& provider, const QString& modell);
    // Legacy writing-style names to current raw values; anything else unchanged.
    static QString migriereStil(const QString& stil);

    // Record lists: read element by element (an undecodable element is skipped and the
    // stored original backed up); absent or unreadable data gives the default.
    QList<Textbaustein> textbausteine() const; // default: Textbaustein::standard()
    void setzeTextbausteine(const QList<Textbaustein>& wert);
    QList<Befehl> befehle() const; // default: Befehl::standard()
    void setzeBefehle(const QList<Befehl>& wert);
    QList<PfadAlias> verzeichnisAliase() const;
    void setzeVerzeichnisAliase(const QList<PfadAlias>& wert);
    QList<MCPServerKonfig> mcpServer() const;
    void setzeMcpServer(const QList<MCPServerKonfig>& wert);

    // The profile's terms, then the user's own vocabulary, joined by ", ".
    QString effektivesVokabular() const;
    // Signature and notes as "- label: text" lines for the assistant.
    QString profilFuerAgent() const;
    // startVerzoegerungMs / 1000 while the delay is on, else 0.
    double startVerzoegerungSek() const;

    // Prompts. The texts are byte-exact: the backend splits the composed clean-up
    // prompt at the separator.
    static QString standardCleanup();
    static QString standardEdit();
    // U+241E: the shared base prompt ends here, the user's additions follow.
    static QString cleanupZusatzTrenner();
    // The server's version when one is stored, else the built-in prompt.
    QString cleanupPrompt() const;
    QString editPrompt() const;
    // Stores the trimmed text; a blank text removes the server version.
    void setzeServerCleanupPrompt(const QString& text);
    void setzeServerEditPrompt(const QString& text);
    // Removes the dropped legacy prompt setting (every launch).
    void migriereCleanupPrompt();
    // The base prompt, and when there are additions the separator and the style,
    // profile, glossary and snippet lines.
    QString effektiverCleanupPrompt() const;

private:
    Hotkey ladeHotkey(const QString& schluessel, const Hotkey& standard) const;
    void sichereHotkey(const QString& schluessel, const Hotkey& hotkey);
    QString lies(const Einstellungsschluessel::Text& s) const;
    void setze(const Einstellungsschluessel::Text& s, const QString& wert);
    bool lies(const Einstellungsschluessel::Flag& s) const;
    void setze(const Einstellungsschluessel::Flag& s, bool wert);
    qint64 lies(const Einstellungsschluessel::Zahl& s) const;
    void setze(const Einstellungsschluessel::Zahl& s, qint64 wert);
    double lies(const Einstellungsschluessel::Kommazahl& s) const;
    void setze(const Einstellungsschluessel::Kommazahl& s, double wert);
    void migriereBYOKSlots() const;
    void migriereThinking() const;
    void setzeServerPrompt(const QString& schluessel, const QString& text);

    std::shared_ptr<Speicher> speicher_;
};
