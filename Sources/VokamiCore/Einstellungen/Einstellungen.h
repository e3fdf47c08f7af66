#pragma once

#include "VokamiCore/Einstellungen/Einstellungsschluessel.h"
#include "VokamiCore/Einstellungen/Speicher.h"

#include <QString>

#include <memory>
#include <type_traits>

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

    // One setting by its key (Einstellungsschluessel.h), with the key's type, default and
    // rules: einst.lies(Einst::soundAktiv), einst.setze(Einst::soundAktiv, false).
    template <class T> T lies(const Einst::Schluessel<T>& schluessel) const;
    template <class T>
    void setze(const Einst::Schluessel<T>& schluessel, const std::type_identity_t<T>& wert);

    // Kept in the secret store, never in the suite; "" when none is stored.
    QString groqAPIKey() const;
    // Returns false when the secret store did not take it (the old key stays).
    bool setzeGroqAPIKey(const QString& wert);

    // Reasoning level per provider and model ("aus" when none); runs the one-time
    // level migration first.
    QString byokThinkingStufe(const QString& provider, const QString& modell) const;
    void setzeThinkingStufe(const QString& stufe, const QString& provider, const QString& modell);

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
    // Removes the dropped legacy prompt setting (every launch).
    void migriereCleanupPrompt();
    // The base prompt, and when there are additions the separator and the style,
    // profile, glossary and snippet lines.
    QString effektiverCleanupPrompt() const;

    QString serverURL() const { return lies(Einst::serverURL); }
    void setzeServerURL(const QString& wert) { setze(Einst::serverURL, wert); }
    Hotkey diktatHotkey() const { return lies(Einst::diktatHotkey); }
    void setzeDiktatHotkey(const Hotkey& wert) { setze(Einst::diktatHotkey, wert); }
    Hotkey aktionHotkey() const { return lies(Einst::aktionHotkey); }
    void setzeAktionHotkey(const Hotkey& wert) { setze(Einst::aktionHotkey, wert); }
    Hotkey lockHotkey() const { return lies(Einst::lockHotkey); }
    void setzeLockHotkey(const Hotkey& wert) { setze(Einst::lockHotkey, wert); }
    std::optional<Hotkey> rohtextHotkey() const { return lies(Einst::rohtextHotkey); }
    void setzeRohtextHotkey(const std::optional<Hotkey>& wert) {
        setze(Einst::rohtextHotkey, wert);
    }
    bool lockPerTaste() const { return lies(Einst::lockPerTaste); }
    void setzeLockPerTaste(bool wert) { setze(Einst::lockPerTaste, wert); }
    QString vokabular() const { return lies(Einst::vokabular); }
    void setzeVokabular(const QString& wert) { setze(Einst::vokabular, wert); }
    QString schreibstil() const { return lies(Einst::schreibstil); }
    void setzeSchreibstil(const QString& wert) { setze(Einst::schreibstil, wert); }
    QString diktatProfil() const { return lies(Einst::diktatProfil); }
    void setzeDiktatProfil(const QString& wert) { setze(Einst::diktatProfil, wert); }
    QString proxyURL() const { return lies(Einst::proxyURL); }
    void setzeProxyURL(const QString& wert) { setze(Einst::proxyURL, wert); }
    QString nutzerName() const { return lies(Einst::nutzerName); }
    void setzeNutzerName(const QString& wert) { setze(Einst::nutzerName, wert); }
    QString profilRolle() const { return lies(Einst::profilRolle); }
    void setzeProfilRolle(const QString& wert) { setze(Einst::profilRolle, wert); }
    QString profilSignatur() const { return lies(Einst::profilSignatur); }
    void setzeProfilSignatur(const QString& wert) { setze(Einst::profilSignatur, wert); }
    QString profilProjekte() const { return lies(Einst::profilProjekte); }
    void setzeProfilProjekte(const QString& wert) { setze(Einst::profilProjekte, wert); }
    QString profilKontakte() const { return lies(Einst::profilKontakte); }
    void setzeProfilKontakte(const QString& wert) { setze(Einst::profilKontakte, wert); }
    QString profilTon() const { return lies(Einst::profilTon); }
    void setzeProfilTon(const QString& wert) { setze(Einst::profilTon, wert); }
    QString nutzerProfil() const { return lies(Einst::nutzerProfil); }
    void setzeNutzerProfil(const QString& wert) { setze(Einst::nutzerProfil, wert); }
    bool soundAktiv() const { return lies(Einst::soundAktiv); }
    void setzeSoundAktiv(bool wert) { setze(Einst::soundAktiv, wert); }
    QString diktatSprache() const { return lies(Einst::diktatSprache); }
    void setzeDiktatSprache(const QString& wert) { setze(Einst::diktatSprache, wert); }
    QString uiSprache() const { return lies(Einst::uiSprache); }
    void setzeUiSprache(const QString& wert) { setze(Einst::uiSprache, wert); }
    qint64 aufnahmeLautstaerke() const { return lies(Einst::aufnahmeLautstaerke); }
    void setzeAufnahmeLautstaerke(qint64 wert) { setze(Einst::aufnahmeLautstaerke, wert); }
    bool startVerzoegerungAktiv() const { return lies(Einst::startVerzoegerungAktiv); }
    void setzeStartVerzoegerungAktiv(bool wert) { setze(Einst::startVerzoegerungAktiv, wert); }
    qint64 startVerzoegerungMs() const { return lies(Einst::startVerzoegerungMs); }
    void setzeStartVerzoegerungMs(qint64 wert) { setze(Einst::startVerzoegerungMs, wert); }
    bool zwischenablageModus() const { return lies(Einst::zwischenablageModus); }
    void setzeZwischenablageModus(bool wert) { setze(Einst::zwischenablageModus, wert); }
    QString soundName() const { return lies(Einst::soundName); }
    void setzeSoundName(const QString& wert) { setze(Einst::soundName, wert); }
    QString hudStil() const { return lies(Einst::hudStil); }
    void setzeHudStil(const QString& wert) { setze(Einst::hudStil, wert); }
    QString hudFarbe() const { return lies(Einst::hudFarbe); }
    void setzeHudFarbe(const QString& wert) { setze(Einst::hudFarbe, wert); }
    double hudGroesse() const { return lies(Einst::hudGroesse); }
    void setzeHudGroesse(double wert) { setze(Einst::hudGroesse, wert); }
    QString mikrofonUID() const { return lies(Einst::mikrofonUID); }
    void setzeMikrofonUID(const QString& wert) { setze(Einst::mikrofonUID, wert); }
    bool diffAnzeigeAktiv() const { return lies(Einst::diffAnzeigeAktiv); }
    void setzeDiffAnzeigeAktiv(bool wert) { setze(Einst::diffAnzeigeAktiv, wert); }
    QString liveAnzeigeStil() const { return lies(Einst::liveAnzeigeStil); }
    void setzeLiveAnzeigeStil(const QString& wert) { setze(Einst::liveAnzeigeStil, wert); }
    bool aiVerlaufAktiv() const { return lies(Einst::aiVerlaufAktiv); }
    void setzeAiVerlaufAktiv(bool wert) { setze(Einst::aiVerlaufAktiv, wert); }
    bool auroraAktiv() const { return lies(Einst::auroraAktiv); }
    void setzeAuroraAktiv(bool wert) { setze(Einst::auroraAktiv, wert); }
    bool agentDateienAktiv() const { return lies(Einst::agentDateienAktiv); }
    void setzeAgentDateienAktiv(bool wert) { setze(Einst::agentDateienAktiv, wert); }
    bool agentKalenderAktiv() const { return lies(Einst::agentKalenderAktiv); }
    void setzeAgentKalenderAktiv(bool wert) { setze(Einst::agentKalenderAktiv, wert); }
    bool agentShortcutsAktiv() const { return lies(Einst::agentShortcutsAktiv); }
    void setzeAgentShortcutsAktiv(bool wert) { setze(Einst::agentShortcutsAktiv, wert); }
    bool agentMacSteuernAktiv() const { return lies(Einst::agentMacSteuernAktiv); }
    void setzeAgentMacSteuernAktiv(bool wert) { setze(Einst::agentMacSteuernAktiv, wert); }
    bool agentShellAktiv() const { return lies(Einst::agentShellAktiv); }
    void setzeAgentShellAktiv(bool wert) { setze(Einst::agentShellAktiv, wert); }
    bool agentVollmacht() const { return lies(Einst::agentVollmacht); }
    void setzeAgentVollmacht(bool wert) { setze(Einst::agentVollmacht, wert); }
    bool yoloModus() const { return lies(Einst::yoloModus); }
    void setzeYoloModus(bool wert) { setze(Einst::yoloModus, wert); }
    bool livePilleAktiv() const { return lies(Einst::livePilleAktiv); }
    void setzeLivePilleAktiv(bool wert) { setze(Einst::livePilleAktiv, wert); }
    bool datenSpendeAktiv() const { return lies(Einst::datenSpendeAktiv); }
    void setzeDatenSpendeAktiv(bool wert) { setze(Einst::datenSpendeAktiv, wert); }
    bool glasEffektAktiv() const { return lies(Einst::glasEffektAktiv); }
    void setzeGlasEffektAktiv(bool wert) { setze(Einst::glasEffektAktiv, wert); }
    bool dsgvoModus() const { return lies(Einst::dsgvoModus); }
    void setzeDsgvoModus(bool wert) { setze(Einst::dsgvoModus, wert); }
    QString agentModell() const { return lies(Einst::agentModell); }
    void setzeAgentModell(const QString& wert) { setze(Einst::agentModell, wert); }
    QString diktatModell() const { return lies(Einst::diktatModell); }
    void setzeDiktatModell(const QString& wert) { setze(Einst::diktatModell, wert); }
    QString byokAgentProvider() const { return lies(Einst::byokAgentProvider); }
    void setzeByokAgentProvider(const QString& wert) { setze(Einst::byokAgentProvider, wert); }
    QString byokDiktatProvider() const { return lies(Einst::byokDiktatProvider); }
    void setzeByokDiktatProvider(const QString& wert) { setze(Einst::byokDiktatProvider, wert); }
    QString byokAgentModell() const { return lies(Einst::byokAgentModell); }
    void setzeByokAgentModell(const QString& wert) { setze(Einst::byokAgentModell, wert); }
    QString byokDiktatModell() const { return lies(Einst::byokDiktatModell); }
    void setzeByokDiktatModell(const QString& wert) { setze(Einst::byokDiktatModell, wert); }
    QList<Textbaustein> textbausteine() const { return lies(Einst::textbausteine); }
    void setzeTextbausteine(const QList<Textbaustein>& wert) { setze(Einst::textbausteine, wert); }
    QList<Befehl> befehle() const { return lies(Einst::befehle); }
    void setzeBefehle(const QList<Befehl>& wert) { setze(Einst::befehle, wert); }
    QList<PfadAlias> verzeichnisAliase() const { return lies(Einst::verzeichnisAliase); }
    void setzeVerzeichnisAliase(const QList<PfadAlias>& wert) {
        setze(Einst::verzeichnisAliase, wert);
    }
    QList<MCPServerKonfig> mcpServer() const { return lies(Einst::mcpServer); }
    void setzeMcpServer(const QList<MCPServerKonfig>& wert) { setze(Einst::mcpServer, wert); }
    void setzeServerCleanupPrompt(const QString& text) { setze(Einst::cleanupPromptServer, text); }
    void setzeServerEditPrompt(const QString& text) { setze(Einst::editPromptServer, text); }

private:
    void migriereThinking() const;

    std::shared_ptr<Speicher> speicher_;
};
