#pragma once

#include "Plattform/Mikrofon.h"

#include <QObject>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

class Mikrofone;
class Speicher;

// The settings window's mirror of the settings store: one value per field, copied from the
// store by lade() and written back to it on every assignment (also of an equal value)
// unless lade() is running. The hotkey names, the recording flags, the microphone list and
// the autostart flag belong to the window and never reach the store. Secrets are not
// mirrored. Every assignment announces geaendert(field), also during lade(). Main thread.
class SettingsModel : public QObject {
    Q_OBJECT
public:
    enum class Feld {
        hotkeyName,
        aktionName,
        lockName,
        rohtextName,
        lockPerTaste,
        serverURL,
        vokabular,
        nutzerName,
        profilRolle,
        profilSignatur,
        profilProjekte,
        profilKontakte,
        profilTon,
        nutzerProfil,
        verzeichnisAliase, // QList<PfadAlias>
        mcpServer,         // QList<MCPServerKonfig>
        befehle,           // QList<Befehl>
        textbausteine,     // QList<Textbaustein>
        schreibstil,
        diktatProfil,
        soundAktiv,
        aufnahmeLautstaerke, // double; stored truncated to a whole number
        startVerzoegerungAktiv,
        startVerzoegerungMs, // double; stored truncated to a whole number
        soundName,
        hudStil,
        hudFarbe, // QColor; stored as "#RRGGBB"
        hudGroesse,
        livePilleAktiv,
        liveAnzeigeStil,
        aiVerlaufAktiv,
        auroraAktiv,
        datenSpendeAktiv,
        diktatSprache,
        uiSprache,
        zwischenablageModus,
        diffAnzeigeAktiv,
        agentDateienAktiv,
        agentKalenderAktiv,
        agentShortcutsAktiv,
        agentMacSteuernAktiv,
        agentShellAktiv,
        agentVollmacht,
        yoloModus,
        dsgvoModus,
        agentModell,
        diktatModell,
        byokAgentProvider,
        byokDiktatProvider,
        byokAgentModell,
        byokDiktatModell,
        mikrofonUID,
        autostart,
        mikrofone, // see mikrofone()
        nimmtAuf,
        nimmtAktionAuf,
        nimmtLockAuf,
        nimmtRohtextAuf,
        aufnahmeAbgelehnt, // the text key the running recording refused last, by name
        anzahl
    };
    Q_ENUM(Feld)

    // mikrofone may be null (no devices offered); istAutostart tells whether Vokami starts
    // at login.
    SettingsModel(std::shared_ptr<Speicher> speicher, Mikrofone* mikrofone,
                  std::function<bool()> istAutostart, QObject* parent = nullptr);

    // Copies the store into the model; writes nothing. Leaves the recording flags alone.
    void lade();
    bool wirdGeladen() const { return wirdGeladen_; }

    const QVariant& wert(Feld feld) const;
    QString text(Feld feld) const { return wert(feld).toString(); }
    bool flag(Feld feld) const { return wert(feld).toBool(); }
    double zahl(Feld feld) const { return wert(feld).toDouble(); }
    template <typename T> T wertAls(Feld feld) const { return wert(feld).template value<T>(); }

    // Assigns, announces and (unless loading, and for mirrors of the store) stores.
    void setze(Feld feld, const QVariant& wert);
    // Whether the field is written back to the store.
    static bool wirdGespeichert(Feld feld);

    const std::vector<Mikrofon>& mikrofone() const { return mikrofone_; }
    // True while any hotkey is being recorded.
    bool nimmtIrgendeinenAuf() const;

    const std::shared_ptr<Speicher>& speicher() const { return speicher_; }

    // Installed by the window controller; an absent one does nothing.
    std::function<void()> onAufnehmen;
    std::function<void()> onAktionAufnehmen;
    std::function<void()> onLockAufnehmen;
    std::function<void()> onRohtextAufnehmen;
    std::function<void()> onRohtextLoeschen;

signals:
    void geaendert(SettingsModel::Feld feld);

private:
    void speichere(Feld feld);

    std::shared_ptr<Speicher> speicher_;
    Mikrofone* geraete_;
    std::function<bool()> istAutostart_;
    bool wirdGeladen_ = true;
    std::vector<QVariant> werte_;
    std::vector<Mikrofon> mikrofone_;
};
