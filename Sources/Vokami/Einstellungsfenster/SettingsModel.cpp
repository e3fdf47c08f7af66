#include "Vokami/Einstellungsfenster/SettingsModel.h"

#include "Plattform/Mikrofone.h"
#include "Vokami/Overlays/Gemeinsam/HexFarbe.h"
#include "VokamiCore/Einstellungen/Einstellungen.h"
#include "VokamiCore/Einstellungen/Speicher.h"
#include "VokamiCore/Texte/Tastennamen.h"

#include <QColor>

#include <cmath>
#include <limits>

namespace {

using Feld = SettingsModel::Feld;

// How one mirrored field is read from and written to the store.
struct Spiegel {
    Feld feld;
    std::function<QVariant(const Einstellungen&)> lies;
    std::function<void(Einstellungen&, const QVariant&)> schreibe;
};

template <typename T, typename Lesen, typename Schreiben>
Spiegel spiegel(Feld feld, Lesen lesen, Schreiben schreiben) {
    return {feld, [lesen](const Einstellungen& e) { return QVariant::fromValue(T((e.*lesen)())); },
            [schreiben](Einstellungen& e, const QVariant& v) { (e.*schreiben)(v.value<T>()); }};
}

// Slider values: dropped fraction; a value no slider gives (not finite, out of range) is
// not stored at all.
template <typename Schreiben>
Spiegel ganzzahlSpiegel(Feld feld, qint64 (Einstellungen::*lesen)() const, Schreiben schreiben) {
    return {feld, [lesen](const Einstellungen& e) { return QVariant(double((e.*lesen)())); },
            [schreiben](Einstellungen& e, const QVariant& v) {
                const double d = std::trunc(v.toDouble());
                if (!std::isfinite(d) || std::abs(d) > 9.0e15) return;
                (e.*schreiben)(qint64(d));
            }};
}

// The mirrors in the order lade() assigns them.
const std::vector<Spiegel>& spiegelTabelle() {
    using E = Einstellungen;
    static const std::vector<Spiegel> tabelle = {
        spiegel<bool>(Feld::lockPerTaste, &E::lockPerTaste, &E::setzeLockPerTaste),
        spiegel<QString>(Feld::serverURL, &E::serverURL, &E::setzeServerURL),
        spiegel<QString>(Feld::vokabular, &E::vokabular, &E::setzeVokabular),
        spiegel<QString>(Feld::nutzerName, &E::nutzerName, &E::setzeNutzerName),
        spiegel<QString>(Feld::profilRolle, &E::profilRolle, &E::setzeProfilRolle),
        spiegel<QString>(Feld::profilSignatur, &E::profilSignatur, &E::setzeProfilSignatur),
        spiegel<QString>(Feld::profilProjekte, &E::profilProjekte, &E::setzeProfilProjekte),
        spiegel<QString>(Feld::profilKontakte, &E::profilKontakte, &E::setzeProfilKontakte),
        spiegel<QString>(Feld::profilTon, &E::profilTon, &E::setzeProfilTon),
        spiegel<QString>(Feld::nutzerProfil, &E::nutzerProfil, &E::setzeNutzerProfil),
        spiegel<QList<PfadAlias>>(Feld::verzeichnisAliase, &E::verzeichnisAliase,
                                  &E::setzeVerzeichnisAliase),
        spiegel<QList<MCPServerKonfig>>(Feld::mcpServer, &E::mcpServer, &E::setzeMcpServer),
        spiegel<QList<Befehl>>(Feld::befehle, &E::befehle, &E::setzeBefehle),
        spiegel<QList<Textbaustein>>(Feld::textbausteine, &E::textbausteine,
                                     &E::setzeTextbausteine),
        spiegel<QString>(Feld::schreibstil, &E::schreibstil, &E::setzeSchreibstil),
        spiegel<QString>(Feld::diktatProfil, &E::diktatProfil, &E::setzeDiktatProfil),
        spiegel<QString>(Feld::agentModell, &E::agentModell, &E::setzeAgentModell),
        spiegel<QString>(Feld::diktatModell, &E::diktatModell, &E::setzeDiktatModell),
        spiegel<QString>(Feld::byokAgentProvider, &E::byokAgentProvider,
                         &E::setzeByokAgentProvider),
        spiegel<QString>(Feld::byokDiktatProvider, &E::byokDiktatProvider,
                         &E::setzeByokDiktatProvider),
        spiegel<QString>(Feld::byokAgentModell, &E::byokAgentModell, &E::setzeByokAgentModell),
        spiegel<QString>(Feld::byokDiktatModell, &E::byokDiktatModell, &E::setzeByokDiktatModell),
        spiegel<bool>(Feld::soundAktiv, &E::soundAktiv, &E::setzeSoundAktiv),
        ganzzahlSpiegel(Feld::aufnahmeLautstaerke, &E::aufnahmeLautstaerke,
                        &E::setzeAufnahmeLautstaerke),
        spiegel<bool>(Feld::startVerzoegerungAktiv, &E::startVerzoegerungAktiv,
                      &E::setzeStartVerzoegerungAktiv),
        ganzzahlSpiegel(Feld::startVerzoegerungMs, &E::startVerzoegerungMs,
                        &E::setzeStartVerzoegerungMs),
        spiegel<QString>(Feld::soundName, &E::soundName, &E::setzeSoundName),
        spiegel<QString>(Feld::hudStil, &E::hudStil, &E::setzeHudStil),
        {Feld::hudFarbe, [](const E& e) { return QVariant(HexFarbe::farbe(e.hudFarbe())); },
         [](E& e, const QVariant& v) { e.setzeHudFarbe(HexFarbe::hex(v.value<QColor>())); }},
        spiegel<double>(Feld::hudGroesse, &E::hudGroesse, &E::setzeHudGroesse),
        spiegel<bool>(Feld::livePilleAktiv, &E::livePilleAktiv, &E::setzeLivePilleAktiv),
        // A stored "orb" is shown as "pille" and kept until the user picks a style.
        {Feld::liveAnzeigeStil,
         [](const E& e) {
             const QString stil = e.liveAnzeigeStil();
             return QVariant(stil == QStringLiteral("orb") ? QStringLiteral("pille") : stil);
         },
         [](E& e, const QVariant& v) { e.setzeLiveAnzeigeStil(v.toString()); }},
        spiegel<bool>(Feld::aiVerlaufAktiv, &E::aiVerlaufAktiv, &E::setzeAiVerlaufAktiv),
        spiegel<bool>(Feld::auroraAktiv, &E::auroraAktiv, &E::setzeAuroraAktiv),
        spiegel<bool>(Feld::datenSpendeAktiv, &E::datenSpendeAktiv, &E::setzeDatenSpendeAktiv),
        spiegel<QString>(Feld::diktatSprache, &E::diktatSprache, &E::setzeDiktatSprache),
        spiegel<QString>(Feld::uiSprache, &E::uiSprache, &E::setzeUiSprache),
        spiegel<bool>(Feld::zwischenablageModus, &E::zwischenablageModus,
                      &E::setzeZwischenablageModus),
        spiegel<bool>(Feld::diffAnzeigeAktiv, &E::diffAnzeigeAktiv, &E::setzeDiffAnzeigeAktiv),
        spiegel<bool>(Feld::agentDateienAktiv, &E::agentDateienAktiv, &E::setzeAgentDateienAktiv),
        spiegel<bool>(Feld::agentKalenderAktiv, &E::agentKalenderAktiv,
                      &E::setzeAgentKalenderAktiv),
        spiegel<bool>(Feld::agentShortcutsAktiv, &E::agentShortcutsAktiv,
                      &E::setzeAgentShortcutsAktiv),
        spiegel<bool>(Feld::agentMacSteuernAktiv, &E::agentMacSteuernAktiv,
                      &E::setzeAgentMacSteuernAktiv),
        spiegel<bool>(Feld::agentShellAktiv, &E::agentShellAktiv, &E::setzeAgentShellAktiv),
        spiegel<bool>(Feld::agentVollmacht, &E::agentVollmacht, &E::setzeAgentVollmacht),
        spiegel<bool>(Feld::yoloModus, &E::yoloModus, &E::setzeYoloModus),
        spiegel<bool>(Feld::dsgvoModus, &E::dsgvoModus, &E::setzeDsgvoModus),
        spiegel<QString>(Feld::mikrofonUID, &E::mikrofonUID, &E::setzeMikrofonUID),
    };
    return tabelle;
}

const Spiegel* spiegelFuer(Feld feld) {
    static const std::vector<const Spiegel*> index = [] {
        std::vector<const Spiegel*> i(std::size_t(Feld::anzahl), nullptr);
        for (const Spiegel& s : spiegelTabelle())
            i[std::size_t(s.feld)] = &s;
        return i;
    }();
    return index[std::size_t(feld)];
}

} // namespace

SettingsModel::SettingsModel(std::shared_ptr<Speicher> speicher, Mikrofone* mikrofone,
                             std::function<bool()> istAutostart, QObject* parent)
    : QObject(parent)
    , speicher_(std::move(speicher))
    , geraete_(mikrofone)
    , istAutostart_(std::move(istAutostart))
    , werte_(std::size_t(Feld::anzahl)) {
    // Starting values; nothing here reaches the store.
    for (std::size_t i = 0; i < werte_.size(); ++i)
        werte_[i] = QString();
    for (Feld f : {Feld::lockPerTaste, Feld::datenSpendeAktiv, Feld::zwischenablageModus,
                   Feld::agentDateienAktiv, Feld::agentKalenderAktiv, Feld::agentShortcutsAktiv,
                   Feld::agentMacSteuernAktiv, Feld::agentShellAktiv, Feld::agentVollmacht,
                   Feld::yoloModus, Feld::dsgvoModus, Feld::autostart, Feld::nimmtAuf,
                   Feld::nimmtAktionAuf, Feld::nimmtLockAuf, Feld::nimmtRohtextAuf})
        werte_[std::size_t(f)] = false;
    for (Feld f : {Feld::soundAktiv, Feld::startVerzoegerungAktiv, Feld::livePilleAktiv,
                   Feld::aiVerlaufAktiv, Feld::auroraAktiv, Feld::diffAnzeigeAktiv})
        werte_[std::size_t(f)] = true;
    werte_[std::size_t(Feld::verzeichnisAliase)] = QVariant::fromValue(QList<PfadAlias>());
    werte_[std::size_t(Feld::mcpServer)] = QVariant::fromValue(QList<MCPServerKonfig>());
    werte_[std::size_t(Feld::befehle)] = QVariant::fromValue(QList<Befehl>());
    werte_[std::size_t(Feld::textbausteine)] = QVariant::fromValue(QList<Textbaustein>());
    werte_[std::size_t(Feld::aufnahmeLautstaerke)] = 0.0;
    werte_[std::size_t(Feld::startVerzoegerungMs)] = 500.0;
    werte_[std::size_t(Feld::hudGroesse)] = 1.0;
    werte_[std::size_t(Feld::hudFarbe)] = QColor::fromRgbF(0.0f, 0.48f, 1.0f);
    werte_[std::size_t(Feld::liveAnzeigeStil)] = QStringLiteral("pille");
    werte_[std::size_t(Feld::mikrofone)] = QVariant();
    lade();
}

const QVariant& SettingsModel::wert(Feld feld) const {
    return werte_[std::size_t(feld)];
}

bool SettingsModel::wirdGespeichert(Feld feld) {
    return spiegelFuer(feld) != nullptr;
}

bool SettingsModel::nimmtIrgendeinenAuf() const {
    return flag(Feld::nimmtAuf) || flag(Feld::nimmtAktionAuf) || flag(Feld::nimmtLockAuf) ||
           flag(Feld::nimmtRohtextAuf);
}

void SettingsModel::setze(Feld feld, const QVariant& wert) {
    if (feld == Feld::mikrofone || feld == Feld::anzahl) return;
    werte_[std::size_t(feld)] = wert;
    emit geaendert(feld);
    if (!wirdGeladen_) speichere(feld);
}

void SettingsModel::speichere(Feld feld) {
    const Spiegel* s = spiegelFuer(feld);
    if (!s) return;
    Einstellungen e(speicher_);
    s->schreibe(e, werte_[std::size_t(feld)]);
}

void SettingsModel::lade() {
    wirdGeladen_ = true;
    const Einstellungen e(speicher_);
    // Shown by their names in the interface language, whatever name was stored.
    const auto name = [](const Hotkey& h) {
        return Tastennamen::anzeige(h.keyCode, h.modifiers, h.istModifierTaste);
    };
    setze(Feld::hotkeyName, name(e.diktatHotkey()));
    const auto rohtext = e.rohtextHotkey();
    setze(Feld::rohtextName, rohtext ? name(*rohtext) : QString());
    setze(Feld::aktionName, name(e.aktionHotkey()));
    setze(Feld::lockName, name(e.lockHotkey()));
    for (const Spiegel& s : spiegelTabelle())
        setze(s.feld, s.lies(e));
    setze(Feld::autostart, istAutostart_ ? istAutostart_() : false);
    mikrofone_ = geraete_ ? geraete_->liste() : std::vector<Mikrofon>();
    emit geaendert(Feld::mikrofone);
    wirdGeladen_ = false;
}
