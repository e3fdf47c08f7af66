#pragma once

#include "Vokami/Einstellungsfenster/Karte.h"
#include "Vokami/Einstellungsfenster/SettingsModel.h"
#include "VokamiCore/Verarbeitung/BYOKProvider.h"

#include <QCoro/QCoroTask>
#include <QStringList>

#include <array>
#include <functional>
#include <optional>
#include <vector>

class QComboBox;
class QLabel;
class QPushButton;
class QVBoxLayout;
class SchluesselFeld;
class SeitenKontext;
class ThinkingSlider;

// The own-key card of the behaviour page, present only while the account is signed in: two
// slots (agent, dictation) each with a provider, a model from the provider's live list and a
// reasoning level, then one row per catalogue provider where its key is stored in or removed
// from the secret store. Key presence comes from the pages' shared presence set; a key's text is
// read only by the model-list load, on a worker, and never shown or logged. A load that a
// newer one superseded (provider changed, keyRefresh raised) writes nothing. Main thread.
class ByokKarte : public Karte {
    Q_OBJECT
public:
    enum class Platz { agent, diktat };

    struct Quellen {
        // The provider catalogue; BYOKProviderKatalog::alle when empty.
        std::function<const QList<BYOKProvider>&()> katalog;
        // One provider's sorted model ids, empty on failure; OpenRouterModelle::lade when
        // empty.
        std::function<QCoro::Task<QStringList>(QString baseURL, QString key, bool anthropic)> lade;
    };

    explicit ByokKarte(SeitenKontext& kontext, Quellen quellen = {}, QWidget* parent = nullptr);

    // The catalogue's providers, in order, that need no key or have one stored.
    QList<BYOKProvider> nutzbareProvider() const;
    // Whether the slot's model may be picked: false exactly for a known provider that needs a
    // key and has none.
    bool hatSchluesselZugang(const QString& providerID) const;
    // The clearing rule: the model to keep after a loaded list (empty = cleared).
    static QString modellNachLaden(const QString& modell, const QStringList& liste);
    // "Agent: m   ·   Diktat: n" for a provider, or empty.
    static QString nutzungsZeile(const QString& agentModell, const QString& diktatModell,
                                 bool agent, bool diktat);

    const QStringList& modelle(Platz platz) const { return plaetze_[int(platz)].liste; }
    QComboBox* providerAuswahl(Platz platz) const { return plaetze_[int(platz)].provider; }
    QComboBox* modellAuswahl(Platz platz) const { return plaetze_[int(platz)].modell; }
    QLabel* modellHinweis(Platz platz) const { return plaetze_[int(platz)].hinweis; }
    ThinkingSlider* thinking(Platz platz) const { return plaetze_[int(platz)].slider; }
    QLabel* thinkingKeins(Platz platz) const { return plaetze_[int(platz)].keins; }
    // Loads under way (for tests waiting for quiet).
    int laufendeLadungen() const { return laufend_; }

    struct Zeile {
        QString id;
        QPushButton* kopf = nullptr;
        QLabel* punkt = nullptr;
        QLabel* status = nullptr;
        QLabel* agentMarke = nullptr;
        QLabel* diktatMarke = nullptr;
        QLabel* pfeil = nullptr;
        QLabel* nutzung = nullptr;
        QWidget* schluesselReihe = nullptr;
        SchluesselFeld* feld = nullptr;
        QPushButton* speichern = nullptr;
        QPushButton* loeschen = nullptr;
        QLabel* fehler = nullptr;
    };
    const std::vector<Zeile>& zeilen() const { return zeilen_; }

protected:
    void showEvent(QShowEvent* ereignis) override;

private:
    struct Slot {
        SettingsModel::Feld providerFeld;
        SettingsModel::Feld modellFeld;
        QComboBox* provider = nullptr;
        QComboBox* modell = nullptr;
        QLabel* hinweis = nullptr;
        QVBoxLayout* thinkingPlatz = nullptr;
        ThinkingSlider* slider = nullptr;
        QLabel* keins = nullptr;
        QString thinkingPaar;
        QStringList liste;
        QString identitaet;
        int lauf = 0;
    };

    QWidget* baueSlot(Slot& s, const QString& titel);
    Zeile baueZeile(const BYOKProvider& p, QVBoxLayout* ziel);
    const QList<BYOKProvider>& katalog() const;
    std::optional<BYOKProvider> finde(const QString& id) const;
    bool hatSchluessel(const QString& id) const;

    void zeigeAlles();
    void zeigeProvider(Slot& s);
    void zeigeModell(Slot& s);
    void zeigeThinking(Slot& s);
    void zeigeZeilen();
    void starteLadungen(bool erzwingen);
    QCoro::Task<> lade(int platz, int lauf, QString identitaet);
    void tippeZeile(const QString& id);
    QCoro::Task<> speichere(QString id, QString key);
    QCoro::Task<> loesche(QString id);

    SeitenKontext& kontext_;
    SettingsModel& model_;
    Quellen quellen_;
    std::array<Slot, 2> plaetze_;
    std::vector<Zeile> zeilen_;
    int laufend_ = 0;
};
