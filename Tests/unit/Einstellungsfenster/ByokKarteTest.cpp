// The own-key card against loopback providers and a fake secret store, and the
// reasoning-level slider.
#include "SeitenFixture.h"

#include "Gegenstellen/AnthropicGegenstelle.h"
#include "Gegenstellen/ChatGegenstelle.h"
#include "Vokami/Einstellungsfenster/ByokKarte.h"
#include "Vokami/Einstellungsfenster/SchluesselFeld.h"
#include "Vokami/Einstellungsfenster/ThinkingSlider.h"
#include "Vokami/Einstellungsfenster/VerhaltenSeite.h"

#include <QComboBox>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {

using Feld = SettingsModel::Feld;
using Platz = ByokKarte::Platz;

// Collects the visible texts in their order. Entries are picked by their data instead, so a test
// that compares labels says nothing about the stored ids.
QStringList eintraege(QComboBox* box) {
    QStringList l;
    for (int i = 0; i < box->count(); ++i)
        l.append(box->itemText(i));
    return l;
}

class ByokKarteTest : public SeitenFixture {
protected:
    // The order here is the order of the rows: zeilen()[0] is "openai" and zeilen()[1] is
    // "anthropic". The first flag says whether a provider needs a key; "ollama" has false and is
    // offered without one. Each entry points at its own loopback endpoint, so the requests of one
    // provider can be counted apart from the others.
    ByokKarteTest() {
        katalog = {
            {"openai", "OpenAI", schnell.basisURL(), true, true,
             ThinkingProtokoll::openAIReasoning},
            {"anthropic", "Anthropic", claude.basisURL(), true, false,
             ThinkingProtokoll::anthropic},
            {"ollama", "Lokal", langsam.basisURL(), false, true, ThinkingProtokoll::keins},
        };
    }

    // The card goes first, while the endpoints, the catalogue it reads by reference and the base
    // fixture still exist. Tests that never call baue() leave the pointer null, which delete
    // accepts.
    ~ByokKarteTest() override { delete karte; }

    // Signs in before the card is built. The fixture keeps one pointer and deletes one card, so a
    // test calls this at most once.
    ByokKarte* baue() {
        angemeldet();
        ByokKarte::Quellen q;
        // The written return type makes the lambda hand out the member itself. Without it the
        // lambda would return a copy, and a reference to that copy would not outlive the call.
        q.katalog = [this]() -> const QList<BYOKProvider>& { return katalog; };
        karte = new ByokKarte(v().kontext(), q);
        karte->resize(560, 800);
        karte->show();
        return karte;
    }

    // Waits up to ten seconds until no load is running. It returns at once if none has started
    // yet, so call it after the step that triggers one. A failed ASSERT leaves only this helper,
    // and the calling test goes on.
    void ruhig() {
        ASSERT_TRUE(QTest::qWaitFor([&] { return karte->laufendeLadungen() == 0; }, 10000));
    }

    ChatGegenstelle schnell;
    // The same kind of endpoint as the one above; it answers late only where a test scripts a
    // delay.
    ChatGegenstelle langsam;
    AnthropicGegenstelle claude;
    QList<BYOKProvider> katalog;
    ByokKarte* karte = nullptr;
};

TEST_F(ByokKarteTest, NutzbareProviderUndKeinKeyKeineAnfrage) {
    baue();
    ruhig();
    // Without keys: "—" and the provider without a key; no request to keyed providers.
    EXPECT_EQ(eintraege(karte->providerAuswahl(Platz::agent)),
              (QStringList{QStringLiteral("—"), QStringLiteral("Lokal")}));
    model.setze(Feld::byokAgentProvider, QStringLiteral("openai"));
    model.setze(Feld::byokAgentModell, QStringLiteral("gpt-x"));
    ruhig();
    // Called without a path, the list holds every request the endpoint received, so this rules out
    // any contact and not just a model query.
    EXPECT_TRUE(schnell.http().anfragen().isEmpty());
    EXPECT_FALSE(karte->modellAuswahl(Platz::agent)->isEnabled());
    EXPECT_EQ(karte->modellHinweis(Platz::agent)->text(),
              Texte::text(QStringLiteral("konto.byok.zuerstKey")));
    // The stored name stays on offer although nothing was loaded, so the user still sees the
    // choice while the box is locked.
    EXPECT_EQ(eintraege(karte->modellAuswahl(Platz::agent)), QStringList{QStringLiteral("gpt-x")});
    EXPECT_EQ(einst().lies(Einst::byokAgentModell),
              QStringLiteral("gpt-x")); // an empty list never clears

    // A stored key makes the provider usable in both slots and loads with its header.
    ASSERT_TRUE(SchluesselTresor::speichere(QStringLiteral("sk-test-1"), QStringLiteral("openai")));
    // The key is already in the store; this call tells the context about it, which brings the
    // provider into the boxes and starts the load. "OpenAI" then stands before "Lokal", as in the
    // catalogue, and "Anthropic" is still missing for want of a key.
    v().kontext().schluesselGeaendert(QStringLiteral("openai"), true);
    ruhig();
    EXPECT_EQ(
        eintraege(karte->providerAuswahl(Platz::diktat)),
        (QStringList{QStringLiteral("—"), QStringLiteral("OpenAI"), QStringLiteral("Lokal")}));
    const auto anfragen = schnell.http().anfragen(schnell.pfad(QStringLiteral("models")));
    ASSERT_FALSE(anfragen.isEmpty());
    // More than one load may have run, so the last request is checked, the one sure to come after
    // the key was stored.
    EXPECT_EQ(anfragen.last().header("Authorization"), QByteArray("Bearer sk-test-1"));
    // The loaded list lacks the stored model: it is cleared and "—" offered.
    EXPECT_EQ(einst().lies(Einst::byokAgentModell), QString());
    // Two ids that differ only in case are two models, and neither may be dropped as a duplicate.
    EXPECT_EQ(karte->modelle(Platz::agent),
              (QStringList{QStringLiteral("Modell-A"), QStringLiteral("modell-a"),
                           QStringLiteral("modell-b")}));
    EXPECT_EQ(eintraege(karte->modellAuswahl(Platz::agent)),
              (QStringList{QStringLiteral("—"), QStringLiteral("Modell-A"),
                           QStringLiteral("modell-a"), QStringLiteral("modell-b")}));
    EXPECT_TRUE(karte->modellAuswahl(Platz::agent)->isEnabled());
    EXPECT_FALSE(karte->modellHinweis(Platz::agent)->isVisible());

    // Picking writes on activation.
    QComboBox* m = karte->modellAuswahl(Platz::agent);
    const int i = m->findData(QStringLiteral("modell-a"));
    m->setCurrentIndex(i);
    // setCurrentIndex() does not emit activated(), which Qt keeps for choices made by the user, so
    // the signal is sent by hand. A mere change of index, as happens when the box is refilled, is
    // thus kept apart from a choice.
    emit m->activated(i);
    EXPECT_EQ(einst().lies(Einst::byokAgentModell), QStringLiteral("modell-a"));
}

TEST(ByokRegeln, ModellNachLadenUndNutzungszeile) {
    Texte::setzeSprache(QStringLiteral("de"));
    // One case: the stored model, the list that was loaded, and the model that has to remain,
    // where an empty text means the choice is cleared.
    struct Fall {
        const char* modell;
        QStringList liste;
        const char* bleibt;
    };
    const Fall faelle[] = {
        {"m1", {}, "m1"},                                     // an empty list never clears
        {"m1", {"m1", "m2"}, "m1"}, {"M1", {"m1", "m2"}, ""}, // case counts
        {"", {"m1"}, ""},           {"weg", {"m1"}, ""},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.modell);
        EXPECT_EQ(ByokKarte::modellNachLaden(QString::fromUtf8(f.modell), f.liste),
                  QString::fromUtf8(f.bleibt));
    }
    // The two flags tell which slots use the provider. A slot is named only if its flag is set, so
    // the last case drops the agent although a model "a" is given, and with no model names at all
    // the line is empty.
    EXPECT_EQ(ByokKarte::nutzungsZeile("a", "d", true, true),
              QStringLiteral("Agent: a   \u00B7   Diktat: d"));
    EXPECT_EQ(ByokKarte::nutzungsZeile("", "", true, true), QString());
    EXPECT_EQ(ByokKarte::nutzungsZeile("a", "d", false, true), QStringLiteral("Diktat: d"));
}

TEST_F(ByokKarteTest, AnthropicMitEigenenKopfzeilen) {
    // Key and choice are in place before the card exists, as after a restart. The key is then
    // found by auffrischen() and not announced by schluesselGeaendert().
    ASSERT_TRUE(SchluesselTresor::speichere(QStringLiteral("sk-ant"), QStringLiteral("anthropic")));
    model.setze(Feld::byokDiktatProvider, QStringLiteral("anthropic"));
    model.setze(Feld::byokDiktatModell, QStringLiteral("claude-a"));
    baue();
    v().kontext().auffrischen();
    // This wait has to come before ruhig(): as long as the keys are unknown there may be no load
    // running, and ruhig() would return too early.
    ASSERT_TRUE(QTest::qWaitFor([&] { return v().kontext().schluesselBekannt(); }, 5000));
    ruhig();
    const auto anfragen = claude.http().anfragen(QStringLiteral("/v1/models"));
    ASSERT_FALSE(anfragen.isEmpty());
    EXPECT_EQ(anfragen.last().header("x-api-key"), QByteArray("sk-ant"));
    EXPECT_FALSE(anfragen.last().header("anthropic-version").isEmpty());
    // The key may travel only in the provider's own header, so the bearer header used for "openai"
    // must be absent.
    EXPECT_FALSE(anfragen.last().hatHeader("Authorization"));
    EXPECT_EQ(karte->modelle(Platz::diktat),
              (QStringList{QStringLiteral("claude-a"), QStringLiteral("claude-b")}));
    // The stored model is in the loaded list and therefore stays, unlike "gpt-x" in the test
    // above.
    EXPECT_EQ(einst().lies(Einst::byokDiktatModell), QStringLiteral("claude-a"));
    EXPECT_TRUE(v().kontext().byokDiktatAktiv());
    // Both badges and the usage line for a provider used by both slots.
    model.setze(Feld::byokAgentProvider, QStringLiteral("anthropic"));
    model.setze(Feld::byokAgentModell, QStringLiteral("claude-b"));
    const auto& z = karte->zeilen()[1];
    EXPECT_TRUE(z.agentMarke->isVisible());
    EXPECT_TRUE(z.diktatMarke->isVisible());
    // There is no wait between setting the agent's model and these checks, so the badges and the
    // usage line have to follow a model change directly.
    EXPECT_EQ(z.nutzung->text(), QStringLiteral("Agent: claude-b   \u00B7   Diktat: claude-a"));
    EXPECT_EQ(z.status->text(), Texte::text(QStringLiteral("konto.byok.hinterlegt")));
}

// A slow load for the first provider must not overwrite the second one's list or clear
// the model picked for it.
TEST_F(ByokKarteTest, UeberholteLadungSchreibtNichts) {
    ASSERT_TRUE(SchluesselTresor::speichere(QStringLiteral("k"), QStringLiteral("openai")));
    langsam.modelle = {QStringLiteral("lokal-1")};
    Antwort spaet = Antwort::json(
        200, QJsonDocument(QJsonObject{{"data", QJsonArray{QJsonObject{{"id", "lokal-1"}}}}}));
    // The delay holds the first answer back long enough for the provider to be switched meanwhile,
    // and is still far below the ten seconds allowed further down.
    spaet.verzoegerungMs = 1500;
    langsam.http().skripte("GET", langsam.pfad(QStringLiteral("models")), spaet);
    model.setze(Feld::byokAgentProvider, QStringLiteral("ollama"));
    // This model belongs to the second provider and is missing from the list of the first. If the
    // late answer were applied, the rule for missing models would clear it.
    model.setze(Feld::byokAgentModell, QStringLiteral("modell-b"));
    baue();
    v().kontext().schluesselGeaendert(QStringLiteral("openai"), true); // a key for B; A still loads
    model.setze(Feld::byokAgentProvider, QStringLiteral("openai"));
    // The slow endpoint must have seen a request as well, otherwise the test could pass without
    // the two loads ever overlapping.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !langsam.http().anfragen().isEmpty() && karte->laufendeLadungen() == 0; },
        10000));
    // Three entries are the second provider's list; the late answer would have left one.
    EXPECT_EQ(karte->modelle(Platz::agent).size(), 3);
    EXPECT_TRUE(karte->modelle(Platz::agent).contains(QStringLiteral("modell-b")));
    EXPECT_EQ(einst().lies(Einst::byokAgentModell), QStringLiteral("modell-b"));
}

TEST_F(ByokKarteTest, StufeProProviderUndModellLaedtBeideNeu) {
    ASSERT_TRUE(SchluesselTresor::speichere(QStringLiteral("k"), QStringLiteral("openai")));
    model.setze(Feld::byokAgentProvider, QStringLiteral("openai"));
    model.setze(Feld::byokAgentModell, QStringLiteral("modell-a"));
    model.setze(Feld::byokDiktatProvider, QStringLiteral("ollama"));
    model.setze(Feld::byokDiktatModell, QStringLiteral("lokal"));
    // The slow endpoint has to list the dictation model, or the load would clear it.
    langsam.modelle = {QStringLiteral("lokal")};
    baue();
    v().kontext().schluesselGeaendert(QStringLiteral("openai"), true);
    ruhig();
    ThinkingSlider* slider = karte->thinking(Platz::agent);
    ASSERT_NE(slider, nullptr);
    // A protocol without levels gets no slider at all, and thinkingKeins() gives the widget shown
    // in its place.
    EXPECT_EQ(karte->thinking(Platz::diktat), nullptr);
    ASSERT_NE(karte->thinkingKeins(Platz::diktat), nullptr);
    // Counted after the card has come to rest, so any request beyond these numbers comes from the
    // click on the slider.
    const int vorherA = int(schnell.http().anfragen().size());
    const int vorherB = int(langsam.http().anfragen().size());
    const qint64 refresh = v().kontext().keyRefresh();
    // The last of the levels.
    QTest::mouseClick(
        slider, Qt::LeftButton, {},
        QPoint(slider->width() - 3, ThinkingSlider::spurOben + ThinkingSlider::spurHoehe / 2));
    // The expected id is read from the protocol's own list, so the test holds however many levels
    // there are.
    const QString letzte = ThinkingProtokoll(ThinkingProtokoll::openAIReasoning).stufen().last().id;
    EXPECT_EQ(einst().byokThinkingStufe(QStringLiteral("openai"), QStringLiteral("modell-a")),
              letzte);
    // The level is stored for provider and model together: another model of the same provider must
    // not take it over.
    EXPECT_NE(einst().byokThinkingStufe(QStringLiteral("openai"), QStringLiteral("modell-b")),
              letzte);
    // One click raises the counter by exactly one, and that single step makes both slots load
    // again, including the dictation slot whose settings did not change.
    EXPECT_EQ(v().kontext().keyRefresh(), refresh + 1);
    ruhig();
    EXPECT_GT(schnell.http().anfragen().size(), vorherA);
    EXPECT_GT(langsam.http().anfragen().size(), vorherB);
    EXPECT_EQ(karte->thinking(Platz::agent), slider); // kept, so the pill can glide
}

TEST_F(ByokKarteTest, SpeichernLoeschenUndAbgelehntesSpeichern) {
    baue();
    ruhig();
    // This reference is used to the end of the test, so saving, deleting and opening another row
    // must update the rows in place and not rebuild them.
    const auto& z = karte->zeilen()[0];
    EXPECT_FALSE(z.schluesselReihe->isVisible());
    z.kopf->click();
    EXPECT_TRUE(z.schluesselReihe->isVisible());
    EXPECT_FALSE(z.speichern->isEnabled());
    z.feld->setFocus();
    QTest::keyClicks(z.feld, QStringLiteral("  "));
    EXPECT_TRUE(z.speichern->isEnabled()); // blanks are stored as they are
    z.feld->clear();
    // clear() is not typed input, so the callback is called by hand with an empty text. The typing
    // then starts from nothing, and the stored key is "sk-neu" without the two blanks.
    z.feld->beiEingabe(QString());
    QTest::keyClicks(z.feld, QStringLiteral("sk-neu"));
    z.speichern->click();
    // Saving finishes later than the click, so the store is read only once the context knows the
    // key.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return v().kontext().hatSchluessel(QStringLiteral("openai")); }, 5000));
    EXPECT_EQ(
        tresor->eintrag(QString::fromLatin1(SchluesselTresor::dienst), QStringLiteral("openai")),
        QByteArray("sk-neu"));
    EXPECT_TRUE(z.feld->text().isEmpty());
    EXPECT_TRUE(z.loeschen->isVisible());
    EXPECT_EQ(z.status->text(), Texte::text(QStringLiteral("konto.byok.hinterlegt")));

    // A refused save keeps the typed key and the old one, and says so.
    tresor->setzeGesperrt(true);
    QTest::keyClicks(z.feld, QStringLiteral("sk-abgelehnt"));
    const qint64 refresh = v().kontext().keyRefresh();
    z.speichern->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return z.fehler->isVisible(); }, 5000));
    EXPECT_EQ(z.feld->text(), QStringLiteral("sk-abgelehnt"));
    // A refused save must not raise the counter, since a change there makes the slots load their
    // lists again.
    EXPECT_EQ(v().kontext().keyRefresh(), refresh);
    tresor->setzeGesperrt(false);
    EXPECT_EQ(
        tresor->eintrag(QString::fromLatin1(SchluesselTresor::dienst), QStringLiteral("openai")),
        QByteArray("sk-neu"));

    // Opening another row closes this one and empties the field.
    karte->zeilen()[1].kopf->click();
    EXPECT_FALSE(z.schluesselReihe->isVisible());
    EXPECT_TRUE(z.feld->text().isEmpty());
    karte->zeilen()[0].kopf->click();
    z.loeschen->click();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !v().kontext().hatSchluessel(QStringLiteral("openai")); }, 5000));
    // The entry itself has to be gone; a stored empty key would not do.
    EXPECT_FALSE(
        tresor->eintrag(QString::fromLatin1(SchluesselTresor::dienst), QStringLiteral("openai")));
}

TEST_F(ByokKarteTest, AbgemeldetKeineKarte) {
    // The qualified name is needed because the variable hides the template of the same name within
    // its own initialiser.
    auto* seite = SeitenFixture::seite<VerhaltenSeite>(Kategorie::verhalten);
    v().show();
    EXPECT_FALSE(seite->byok()->isVisible());
    // isVisible() is also false when just a parent is hidden. isVisibleTo() asks whether the card
    // would show if the page did, so it proves that the card itself is hidden.
    EXPECT_FALSE(seite->byok()->isVisibleTo(seite));
}

TEST_F(ByokKarteTest, AbmeldenNimmtDieKarteSofort) {
    angemeldet();
    auto* seite = SeitenFixture::seite<VerhaltenSeite>(Kategorie::verhalten);
    v().show();
    EXPECT_TRUE(seite->byok()->isVisible());
    konto->logout();
    // No events are processed after logout(), so the card has to vanish within that call.
    EXPECT_FALSE(seite->byok()->isVisible());
}

TEST(ThinkingSliderTest, PilleSegmenteUndTaps) {
    Texte::setzeSprache(QStringLiteral("de"));
    const double xs[] = {3, 78, 153, 228};
    for (int i = 0; i < 4; ++i) {
        // Four segments in 300 are 75 wide each, and the pill keeps 3 free on either side: the
        // third one starts at 2 * 75 + 3 = 153 and is 75 - 6 = 69 wide.
        const QRectF r = ThinkingSlider::pille(300, 4, i);
        EXPECT_DOUBLE_EQ(r.x(), xs[i]);
        EXPECT_DOUBLE_EQ(r.width(), 69);
        EXPECT_DOUBLE_EQ(r.height(), 22);
    }
    EXPECT_DOUBLE_EQ(ThinkingSlider::pille(300, 1, 0).width(), 294);
    EXPECT_DOUBLE_EQ(ThinkingSlider::pille(20, 4, 1).width(), 0); // segment of 5 < 6
    // Zero levels count as one, which avoids a division by zero and gives 300 - 6 = 294 again. The
    // narrow case before it stops at 0 instead of giving a negative width.
    EXPECT_DOUBLE_EQ(ThinkingSlider::pille(300, 0, 0).width(), 294);

    const QList<ThinkingStufe> stufen = ThinkingProtokoll(ThinkingProtokoll::anthropic).stufen();
    ASSERT_GE(stufen.size(), 2);
    ThinkingSlider s(stufen, QStringLiteral("unbekannt"));
    s.resize(300, s.height());
    EXPECT_EQ(s.index(), 0); // shows the first level, writes nothing
    QStringList gewaehlt;
    QObject::connect(&s, &ThinkingSlider::gewaehlt,
                     [&](const QString& id) { gewaehlt.append(id); });
    const int oben = ThinkingSlider::spurOben;
    // The 2 px bands above and below the cells.
    for (int y : {oben, oben + 1, oben + 24, oben + 25, 5})
        QTest::mouseClick(&s, Qt::LeftButton, {}, QPoint(150, y));
    EXPECT_TRUE(gewaehlt.isEmpty());
    EXPECT_EQ(s.auswahl(), QStringLiteral("unbekannt"));
    // The first and the last line that count. At x = 1 the click is left of the pill, which starts
    // at 3, so the whole segment reacts and not only the pill.
    QTest::mouseClick(&s, Qt::LeftButton, {}, QPoint(1, oben + 2));
    QTest::mouseClick(&s, Qt::LeftButton, {}, QPoint(1, oben + 23));
    EXPECT_EQ(gewaehlt, (QStringList{stufen[0].id, stufen[0].id})); // again on the chosen one
    // The last pixel column still belongs to the last segment; no gap may open at the right edge.
    QTest::mouseClick(&s, Qt::LeftButton, {}, QPoint(299, oben + 12));
    EXPECT_EQ(gewaehlt.last(), stufen.last().id);
    EXPECT_EQ(s.index(), int(stufen.size()) - 1);
}

} // namespace
