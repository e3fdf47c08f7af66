/*
 * Holds one QVariant per field and ties the stored fields to their settings keys through a table
 * of read and write functions. lade() walks the table from the store into the model, and setze()
 * goes the other way for a single field by looking up its entry. A field without an entry is never
 * written, which is what keeps recording flags and hotkey names out of the store. Both directions
 * pass through setze(), and wirdGeladen_ decides whether it stores.
 */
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

// The functions keep a reference to the key, not a copy. The table is static, so a key passed here
// has to live as long as the program.
template <typename T> Spiegel spiegel(Feld feld, const Einst::Schluessel<T>& schluessel) {
    return {
        feld,
        [&schluessel](const Einstellungen& e) { return QVariant::fromValue(e.lies(schluessel)); },
        [&schluessel](Einstellungen& e, const QVariant& v) { e.setze(schluessel, v.value<T>()); }};
}

// Slider values: dropped fraction; a value no slider gives (not finite, out of range) is
// not stored at all.
Spiegel ganzzahlSpiegel(Feld feld, const Einst::Zahl& schluessel) {
    return {feld,
            [&schluessel](const Einstellungen& e) { return QVariant(double(e.lies(schluessel))); },
            [&schluessel](Einstellungen& e, const QVariant& v) {
                // Truncates toward zero, so 499.9 is stored as 499.
                const double d = std::trunc(v.toDouble());
                // Tested before the cast, because converting a double outside the range of qint64
                // is undefined. The limit lies just below 2^53, up to which a double holds every
                // whole number exactly. A refused value remains in the model, and the store keeps
                // its old one.
                if (!std::isfinite(d) || std::abs(d) > 9.0e15) return;
                e.setze(schluessel, qint64(d));
            }};
}

// The mirrors in the order lade() assigns them.
const std::vector<Spiegel>& spiegelTabelle() {
    using E = Einstellungen;
    // Built once and never changed, since spiegelFuer() hands out pointers to its elements. A
    // field should appear once: lade() would assign a second entry as well, and the index would
    // keep only the later one. A new stored field needs its entry here, otherwise it is neither
    // loaded nor saved.
    static const std::vector<Spiegel> tabelle = {
        spiegel(Feld::lockPerTaste, Einst::lockPerTaste),
        spiegel(Feld::serverURL, Einst::serverURL),
        spiegel(Feld::vokabular, Einst::vokabular),
        spiegel(Feld::nutzerName, Einst::nutzerName),
        spiegel(Feld::profilRolle, Einst::profilRolle),
        spiegel(Feld::profilSignatur, Einst::profilSignatur),
        spiegel(Feld::profilProjekte, Einst::profilProjekte),
        spiegel(Feld::profilKontakte, Einst::profilKontakte),
        spiegel(Feld::profilTon, Einst::profilTon),
        spiegel(Feld::nutzerProfil, Einst::nutzerProfil),
        spiegel(Feld::verzeichnisAliase, Einst::verzeichnisAliase),
        spiegel(Feld::mcpServer, Einst::mcpServer),
        spiegel(Feld::befehle, Einst::befehle),
        spiegel(Feld::textbausteine, Einst::textbausteine),
        spiegel(Feld::schreibstil, Einst::schreibstil),
        spiegel(Feld::diktatProfil, Einst::diktatProfil),
        spiegel(Feld::agentModell, Einst::agentModell),
        spiegel(Feld::diktatModell, Einst::diktatModell),
        spiegel(Feld::byokAgentProvider, Einst::byokAgentProvider),
        spiegel(Feld::byokDiktatProvider, Einst::byokDiktatProvider),
        spiegel(Feld::byokAgentModell, Einst::byokAgentModell),
        spiegel(Feld::byokDiktatModell, Einst::byokDiktatModell),
        spiegel(Feld::soundAktiv, Einst::soundAktiv),
        ganzzahlSpiegel(Feld::aufnahmeLautstaerke, Einst::aufnahmeLautstaerke),
        spiegel(Feld::startVerzoegerungAktiv, Einst::startVerzoegerungAktiv),
        ganzzahlSpiegel(Feld::startVerzoegerungMs, Einst::startVerzoegerungMs),
        spiegel(Feld::soundName, Einst::soundName),
        spiegel(Feld::hudStil, Einst::hudStil),
        {Feld::hudFarbe,
         [](const E& e) { return QVariant(HexFarbe::farbe(e.lies(Einst::hudFarbe))); },
         [](E& e, const QVariant& v) {
             e.setze(Einst::hudFarbe, HexFarbe::hex(v.value<QColor>()));
         }},
        spiegel(Feld::hudGroesse, Einst::hudGroesse),
        spiegel(Feld::livePilleAktiv, Einst::livePilleAktiv),
        // A stored "orb" is shown as "pille" and kept until the user picks a style.
        {Feld::liveAnzeigeStil,
         [](const E& e) {
             const QString stil = e.lies(Einst::liveAnzeigeStil);
             return QVariant(stil == QStringLiteral("orb") ? QStringLiteral("pille") : stil);
         },
         [](E& e, const QVariant& v) { e.setze(Einst::liveAnzeigeStil, v.toString()); }},
        spiegel(Feld::aiVerlaufAktiv, Einst::aiVerlaufAktiv),
        spiegel(Feld::auroraAktiv, Einst::auroraAktiv),
        spiegel(Feld::datenSpendeAktiv, Einst::datenSpendeAktiv),
        spiegel(Feld::diktatSprache, Einst::diktatSprache),
        spiegel(Feld::uiSprache, Einst::uiSprache),
        spiegel(Feld::zwischenablageModus, Einst::zwischenablageModus),
        spiegel(Feld::diffAnzeigeAktiv, Einst::diffAnzeigeAktiv),
        spiegel(Feld::agentDateienAktiv, Einst::agentDateienAktiv),
        spiegel(Feld::agentKalenderAktiv, Einst::agentKalenderAktiv),
        spiegel(Feld::agentShortcutsAktiv, Einst::agentShortcutsAktiv),
        spiegel(Feld::agentMacSteuernAktiv, Einst::agentMacSteuernAktiv),
        spiegel(Feld::agentShellAktiv, Einst::agentShellAktiv),
        spiegel(Feld::agentVollmacht, Einst::agentVollmacht),
        spiegel(Feld::yoloModus, Einst::yoloModus),
        spiegel(Feld::dsgvoModus, Einst::dsgvoModus),
        spiegel(Feld::mikrofonUID, Einst::mikrofonUID),
    };
    return tabelle;
}

const Spiegel* spiegelFuer(Feld feld) {
    static const std::vector<const Spiegel*> index = [] {
        // One slot per field, null where the table has no entry.
        std::vector<const Spiegel*> i(std::size_t(Feld::anzahl), nullptr);
        for (const Spiegel& s : spiegelTabelle())
            i[std::size_t(s.feld)] = &s;
        return i;
    }();
    // No range check: feld must be a real field, and Feld::anzahl is one past the end.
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
    // Gives each field a value of its proper type before the first load. lade() then replaces
    // those it reads; the recording flags are not among them and stay false until someone sets
    // them.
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
    // The devices live in mikrofone_; this field exists only so that their change can be
    // announced.
    werte_[std::size_t(Feld::mikrofone)] = QVariant();
    // Nobody can be connected yet, so the signals of this first load reach no one. Later loads do
    // reach the pages.
    lade();
}

const QVariant& SettingsModel::wert(Feld feld) const {
    // The vector keeps its size after construction, so the reference stays valid, but it shows the
    // new value after the next setze() of that field.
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
    // The device list changes only through lade(), and anzahl is no field; both are ignored
    // without a signal.
    if (feld == Feld::mikrofone || feld == Feld::anzahl) return;
    werte_[std::size_t(feld)] = wert;
    // Announced before storing, so a listener sees the new value in the model while the store may
    // still hold the old one. speichere() reads the value from werte_ again: if a listener sets
    // the field from A to B, the outer call stores B too, not A.
    emit geaendert(feld);
    if (!wirdGeladen_) speichere(feld);
}

void SettingsModel::speichere(Feld feld) {
    const Spiegel* s = spiegelFuer(feld);
    if (!s) return;
    Einstellungen e(speicher_);
    s->schreibe(e, werte_[std::size_t(feld)]);
    // A dictation language nobody chose follows the interface language: shown as it now reads.
    if (feld == Feld::uiSprache) {
        // Read back from the store after the interface language was written, because the answer
        // may depend on it.
        const QVariant diktat = spiegelFuer(Feld::diktatSprache)->lies(e);
        if (diktat != werte_[std::size_t(Feld::diktatSprache)]) {
            // Assigned directly instead of through setze(), which would write the language to the
            // store and so turn a followed language into a chosen one.
            werte_[std::size_t(Feld::diktatSprache)] = diktat;
            emit geaendert(Feld::diktatSprache);
        }
    }
}

void SettingsModel::lade() {
    // Holds until the end of the load, so what a listener assigns in reaction to geaendert is not
    // stored either.
    wirdGeladen_ = true;
    const Einstellungen e(speicher_);
    // Shown by their names in the interface language, whatever name was stored.
    const auto name = [](const Hotkey& h) {
        return Tastennamen::anzeige(h.keyCode, h.modifiers, h.istModifierTaste);
    };
    setze(Feld::hotkeyName, name(e.lies(Einst::diktatHotkey)));
    const auto rohtext = e.lies(Einst::rohtextHotkey);
    // The raw text hotkey is optional; without one the name is empty.
    setze(Feld::rohtextName, rohtext ? name(*rohtext) : QString());
    setze(Feld::aktionName, name(e.lies(Einst::aktionHotkey)));
    setze(Feld::lockName, name(e.lies(Einst::lockHotkey)));
    // Listeners are called between the assignments. One that reacts to lockPerTaste still finds
    // the previous serverURL, which comes later in the table, so it should not rely on other
    // fields being loaded already.
    for (const Spiegel& s : spiegelTabelle())
        setze(s.feld, s.lies(e));
    // Without the function the flag reads as off.
    setze(Feld::autostart, istAutostart_ ? istAutostart_() : false);
    mikrofone_ = geraete_ ? geraete_->liste() : std::vector<Mikrofon>();
    // Announced by hand because setze() refuses this field.
    emit geaendert(Feld::mikrofone);
    wirdGeladen_ = false;
}
