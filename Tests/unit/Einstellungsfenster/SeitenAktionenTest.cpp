// What the settings pages do beyond binding a field: lookups, the volume caption, the
// update check, the interface language, the privacy mode and own-key dictation.
#include "Vokami/Einstellungsfenster/SeitenAktionen.h"
#include "Fakes/FakeGeheimnisSpeicher.h"
#include "Hilfen/Warten.h"
#include "Vokami/Einstellungsfenster/Gruppe.h"
#include "Vokami/Einstellungsfenster/Kategorie.h"
#include "Vokami/Einstellungsfenster/ModusKnopf.h"
#include "Vokami/Einstellungsfenster/SettingsModel.h"
#include "Vokami/Einstellungsfenster/SettingsView.h"
#include "Vokami/Einstellungsfenster/SpracheSeite.h"
#include "VokamiCore/Einstellungen/Einstellungen.h"
#include "VokamiCore/Einstellungen/HUDStil.h"
#include "VokamiCore/Einstellungen/SchluesselTresor.h"
#include "VokamiCore/Einstellungen/Speicher.h"
#include "VokamiCore/Grundlagen/Zusage.h"
#include "VokamiCore/Icons/IconTempo.h"
#include "VokamiCore/Konto/Konto.h"
#include "VokamiCore/Konto/TokenSpeicher.h"
#include "VokamiCore/Texte/Texte.h"

#include <QComboBox>
#include <QTest>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

using Feld = SettingsModel::Feld;
using UpdateErgebnis = Updater::Ergebnis;

// Raw values are matched exactly: the label with its umlaut is found, while the enumerator's
// spelling "faehigkeiten", a lower-case "tasten", the empty string and a leading space all give no
// value.
TEST(SeitenNachschlagen, Rohwerte) {
    struct Fall {
        const char* text;
        std::optional<Kategorie::Fall> erwartet;
    };
    const Fall faelle[] = {
        {"Fähigkeiten", Kategorie::faehigkeiten},
        {"Tasten", Kategorie::tasten},
        {"MCP", Kategorie::mcp},
        {"faehigkeiten", std::nullopt},
        {"tasten", std::nullopt},
        {"Aufnahme", std::nullopt},
        {"", std::nullopt},
        {" Tasten", std::nullopt},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.text);
        // The literals are UTF-8 bytes, so they go through fromUtf8; read as Latin-1 the "ä" would
        // become two characters and the lookup would miss.
        const auto k = Kategorie::ausRohwert(QString::fromUtf8(f.text));
        // This has to be fatal: below, f.erwartet is dereferenced whenever k holds a value, which
        // needs both to agree.
        ASSERT_EQ(k.has_value(), f.erwartet.has_value());
        if (k) {
            EXPECT_EQ(Kategorie::Fall(*k), *f.erwartet);
        }
    }
    // "Fähigkeiten" has 11 letters and a composed "ä" takes two bytes, hence 12. A decomposed "ä"
    // would take three and look the same on screen, yet no longer match values already stored.
    EXPECT_EQ(Kategorie(Kategorie::faehigkeiten).rohwert().toUtf8().size(), 12);
    // Groups use lower-case raw values, unlike the categories above, so the capitalised form must
    // not be found.
    EXPECT_FALSE(Gruppe::ausRohwert(QStringLiteral("Aufnahme")));
    EXPECT_EQ(Gruppe::ausRohwert(QStringLiteral("aufnahme")), Gruppe::aufnahme);
    EXPECT_EQ(HUDStil::ausRohwert(QStringLiteral("iris")), HUDStil::iris);
    EXPECT_FALSE(HUDStil::ausRohwert(QStringLiteral(" iris")));
    EXPECT_FALSE(HUDStil::ausRohwert(QString()));
}

TEST(SeitenNachschlagen, LautstaerkeBeschriftung) {
    Texte::setzeSprache(QStringLiteral("de"));
    struct Fall {
        double wert;
        QString erwartet;
    };
    // The caption cuts the fraction off instead of rounding: 57.9 reads as 57 %, and 99.9 stays at
    // 99 % rather than turning into the "unchanged" text, which belongs to 100.
    const Fall faelle[] = {
        {0, Texte::text(QStringLiteral("verhalten.lautstaerke.stumm"))},
        {5, QStringLiteral("5 %")},
        {57.9, QStringLiteral("57 %")},
        {99.9, QStringLiteral("99 %")},
        {100, Texte::text(QStringLiteral("verhalten.lautstaerke.unveraendert"))},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.wert);
        EXPECT_EQ(SeitenAktionen::lautstaerkeLabel(f.wert), f.erwartet);
    }
    // The expected texts come from the same lookup the caption may use, so a lookup that merely
    // returned its key would pass the table. This rules that out for the mute text.
    EXPECT_NE(faelle[0].erwartet, QStringLiteral("verhalten.lautstaerke.stumm"));
}

// Stands in for the update check and stays open until the test fulfils the promise. The promise is
// taken by value, so the coroutine keeps its own handle across the suspension; fulfilling the
// fixture's copy still resumes it. A QCoro task starts running when called, so the counter has
// already risen when the call returns.
QCoro::Task<UpdateErgebnis> warteAufSeite(Zusage<UpdateErgebnis> antwort, int* aufrufe) {
    ++*aufrufe;
    auto warten = antwort.warte(60s);
    const auto r = co_await warten;
    // No answer within the 60 seconds counts as a failed check.
    co_return r.value_or(UpdateErgebnis::fehler);
}

// Fixture with an in-memory store, fake secrets and services that count their calls. The service
// lambdas read the members when they are called, so a test can change antwort or zustimmen between
// two actions.
class SeitenAktionenTest : public ::testing::Test {
protected:
    SeitenAktionenTest() {
        auto tresor = std::make_unique<FakeGeheimnisSpeicher>();
        // Kept before ownership moves into the installed store. The pointer is for looking only
        // and is valid until the destructor replaces the fake.
        tresor_ = tresor.get();
        SchluesselTresor::installiere(std::move(tresor));
        dienste.pruefeUpdate = [this] { return warteAufSeite(antwort, &aufrufe); };
        dienste.frageNeustart = [this] { ++fragen; };
        dienste.bestaetigeSchnellmodus = [this] {
            ++bestaetigungen;
            return zustimmen;
        };
    }
    // The secret store is installed process-wide, so the fake must be taken out again or it would
    // serve the next test.
    ~SeitenAktionenTest() override { SchluesselTresor::installiere(nullptr); }

    std::unique_ptr<SettingsView> baueView() {
        return std::make_unique<SettingsView>(
            model, konto, [] {}, dienste);
    }

    // Members are initialised in the order they are declared, so the store has to stand before the
    // model that is built from it.
    std::shared_ptr<Speicher> speicher = Speicher::imSpeicher();
    SettingsModel model{speicher, nullptr, [] { return false; }};
    // An account over an empty token store, which means signed out.
    Konto konto{{std::make_shared<TokenSpeicher>(std::make_unique<FakeGeheimnisSpeicher>()),
                 [] { return QUrl(QStringLiteral("http://127.0.0.1:9")); },
                 nullptr,
                 {}}};
    FakeGeheimnisSpeicher* tresor_ = nullptr;
    SeitenAktionen::Dienste dienste;
    Zusage<UpdateErgebnis> antwort;
    int aufrufe = 0, fragen = 0, bestaetigungen = 0;
    bool zustimmen = false;
};

TEST_F(SeitenAktionenTest, UpdateSucheZeigtJedesErgebnisUndLaeuftNurEinmal) {
    SeitenAktionen aktionen(model, dienste);
    const std::pair<UpdateErgebnis, const char*> faelle[] = {
        {UpdateErgebnis::aktuell, "update.aktuell"},
        {UpdateErgebnis::gefunden, "update.laedt"},
        {UpdateErgebnis::fehler, "update.fehler"},
    };
    int erwarteteAufrufe = 0;
    for (const auto& [ergebnis, key] : faelle) {
        SCOPED_TRACE(key);
        // A promise is used up once fulfilled, so each round needs a new one. It must be in place
        // before sucheUpdates(), because the service copies antwort at that moment.
        antwort = Zusage<UpdateErgebnis>();
        aktionen.sucheUpdates();
        EXPECT_EQ(aktionen.updateStatus(), QStringLiteral("update.suche"));
        EXPECT_TRUE(aktionen.suchtUpdates());
        aktionen.sucheUpdates(); // a second press while one runs starts nothing
        // Two presses raise the expected count by one, which proves that the second did not reach
        // the service.
        EXPECT_EQ(aufrufe, ++erwarteteAufrufe);
        antwort.erfuelle(ergebnis);
        // The result arrives through the resumed coroutine, so the final status is read after the
        // search has reported its end.
        ASSERT_TRUE(warteBis([&] { return !aktionen.suchtUpdates(); }));
        EXPECT_EQ(aktionen.updateStatus(), QString::fromLatin1(key));
    }
    // Without a check at all the press ends as a failure, never as success.
    SeitenAktionen ohne(model, {});
    ohne.sucheUpdates();
    ASSERT_TRUE(warteBis([&] { return !ohne.suchtUpdates(); }));
    EXPECT_EQ(ohne.updateStatus(), QStringLiteral("update.fehler"));
}

TEST_F(SeitenAktionenTest, OberflaechenspracheFragtNurBeiEchterWahl) {
    Einstellungen(speicher).setze(Einst::uiSprache, QStringLiteral("de"));
    // The fixture built the model before the language was stored, so the model has to read the
    // store again.
    model.lade();
    const auto view = baueView();
    view->waehle(Kategorie::sprache);
    auto* seite = qobject_cast<SpracheSeite*>(view->seite(Kategorie::sprache));
    ASSERT_NE(seite, nullptr);
    QComboBox* box = seite->oberflaeche();
    EXPECT_EQ(box->currentData().toString(), QStringLiteral("de"));
    // Qt emits activated for a choice made by the user and not for setCurrentIndex(), so the
    // signal is sent by hand. Changing the index alone would look like a value arriving by
    // loading.
    const auto waehle = [box](const char* code) {
        const int i = box->findData(QString::fromLatin1(code));
        box->setCurrentIndex(i);
        emit box->activated(i);
    };
    // Choosing the language already in use is no change, so no restart question may follow.
    waehle("de");
    EXPECT_EQ(fragen, 0);
    waehle("ja");
    EXPECT_EQ(fragen, 1);
    EXPECT_EQ(speicher->text(QStringLiteral("uiSprache")), QStringLiteral("ja"));
    // A language stored elsewhere arrives by loading, without a question.
    Einstellungen(speicher).setze(Einst::uiSprache, QStringLiteral("fr"));
    model.lade();
    EXPECT_EQ(box->currentData().toString(), QStringLiteral("fr"));
    EXPECT_EQ(fragen, 1);

    // The dictation language: automatic is last and stores "".
    QComboBox* diktat = seite->diktat();
    ASSERT_EQ(diktat->count(), 7);
    EXPECT_EQ(diktat->itemText(0), QStringLiteral("Deutsch"));
    EXPECT_EQ(diktat->itemData(6).toString(), QString());
    diktat->setCurrentIndex(6);
    emit diktat->activated(6);
    EXPECT_EQ(speicher->text(QStringLiteral("sprache")), QString());
    EXPECT_EQ(fragen, 1);
}

// Setting the mode directly never asks, whereas wechsleZuSchnell() changes it after a confirmation
// and leaves it alone when that is declined.
TEST_F(SeitenAktionenTest, DatenschutzmodusDirektOderNachBestaetigung) {
    SeitenAktionen aktionen(model, dienste);
    ModusKnopf schnell([](const QRectF& r) { return IconTempo::path(r); },
                       QStringLiteral("Schnell"));
    schnell.resize(200, 90);
    schnell.aktion = [&] { aktionen.setzeDatenschutz(false); };
    // The click lands 20 pixels from the right edge of a 200 by 90 button, so the area beside the
    // icon and label has to react too.
    QTest::mouseClick(&schnell, Qt::LeftButton, {}, QPoint(180, 45));
    // Privacy mode is on in a fresh store, so finding it off shows that the click got through to
    // the store.
    EXPECT_FALSE(Einstellungen(speicher).lies(Einst::dsgvoModus));
    EXPECT_EQ(bestaetigungen, 0);
    aktionen.setzeDatenschutz(true);
    EXPECT_TRUE(Einstellungen(speicher).lies(Einst::dsgvoModus));

    zustimmen = false; // cancel
    aktionen.wechsleZuSchnell();
    EXPECT_TRUE(Einstellungen(speicher).lies(Einst::dsgvoModus));
    zustimmen = true;
    aktionen.wechsleZuSchnell();
    EXPECT_FALSE(Einstellungen(speicher).lies(Einst::dsgvoModus));
    // The declined attempt was asked about as well; the two direct changes add nothing to the
    // count.
    EXPECT_EQ(bestaetigungen, 2);
}

TEST_F(SeitenAktionenTest, AufnahmeSetztFlagAuchOhneRueckruf) {
    SeitenAktionen aktionen(model, dienste);
    aktionen.starteAufnahme(SeitenAktionen::Hotkeyart::lock);
    EXPECT_TRUE(model.flag(Feld::nimmtLockAuf));
    int gerufen = 0;
    // The callback refers to a local counter while the model belongs to the fixture, so no
    // recording may be started once the test body has returned.
    model.onAufnehmen = [&] {
        EXPECT_TRUE(model.flag(Feld::nimmtAuf)); // the flag comes first
        ++gerufen;
    };
    aktionen.starteAufnahme(SeitenAktionen::Hotkeyart::diktat);
    EXPECT_EQ(gerufen, 1);
    aktionen.entferneRohtext(); // no callback: nothing happens
}

TEST_F(SeitenAktionenTest, EigenerDiktatAnbieter) {
    tresor_->legeAb(QString::fromLatin1(SchluesselTresor::dienst), QStringLiteral("groq"),
                    "gsk-abc");
    const auto view = baueView();
    // Chooses a provider, has the context look up the keys again and waits until that lookup is
    // complete. Asking earlier could give an answer from before the keys were known.
    const auto aktivNach = [&](const char* provider) {
        model.setze(Feld::byokDiktatProvider, QString::fromLatin1(provider));
        view->kontext().auffrischen();
        EXPECT_TRUE(warteBis([&] { return view->kontext().schluesselBekannt(); }));
        return view->kontext().byokDiktatAktiv();
    };
    struct Fall {
        const char* provider;
        bool erwartet;
    };
    // An empty or unknown provider is off, and ollama is on without a key. openai has no key here,
    // groq has the one stored above. Repeating groq covers a refresh with the provider unchanged.
    const Fall faelle[] = {{"", false},       {"gibtsnicht", false}, {"ollama", true},
                           {"openai", false}, {"groq", true},        {"groq", true}};
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.provider);
        EXPECT_EQ(aktivNach(f.provider), f.erwartet);
    }

    // Saving a key for the chosen provider and raising keyRefresh: on at once, no read.
    const int lesungen = tresor_->lesungen();
    model.setze(Feld::byokDiktatProvider, QStringLiteral("openai"));
    EXPECT_FALSE(view->kontext().byokDiktatAktiv());
    const qint64 vorher = view->kontext().keyRefresh();
    // The caller passes whether a key now exists, and the context has to believe it: nothing was
    // put into the fake for openai, so reading it would say there is none.
    view->kontext().schluesselGeaendert(QStringLiteral("openai"), true);
    EXPECT_EQ(view->kontext().keyRefresh(), vorher + 1);
    EXPECT_TRUE(view->kontext().byokDiktatAktiv());
    view->kontext().schluesselGeaendert(QStringLiteral("openai"), false);
    EXPECT_FALSE(view->kontext().byokDiktatAktiv());
    EXPECT_EQ(tresor_->lesungen(), lesungen);
}

} // namespace
