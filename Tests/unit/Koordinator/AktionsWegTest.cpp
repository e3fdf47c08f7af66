#include "Fakes/FakeAufnahmeDienste.h"
#include "Fakes/SkriptChatSender.h"
#include "Hilfen/Warten.h"
#include "Vokami/Agent/AktionsPipeline.h"
#include "Vokami/Koordinator/AufnahmeCoordinator.h"
#include "VokamiCore/Audio/Diktatsitzung.h"
#include "VokamiCore/Einstellungen/Einstellungen.h"
#include "VokamiCore/Einstellungen/Speicher.h"
#include "VokamiCore/Konto/QARecord.h"
#include "VokamiCore/Texte/Texte.h"
#include "VokamiCore/Verlauf/VerlaufStore.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The coordinator's action road over fakes, with the real pipeline and a scripted model.
struct Aktionsweg : FakeAufnahmeDienste {
    std::shared_ptr<SkriptChatSender> sender = std::make_shared<SkriptChatSender>();
    QString kontext;
    QStringList imVerlaufsfenster;
    QStringList fragen;
    int fotos = 0;
    std::unique_ptr<AktionsPipeline> pipeline;
    std::unique_ptr<AufnahmeCoordinator> c;
    QObject taste;

    Aktionsweg() {
        Texte::setzeSprache("de");
        AktionsDienste a;
        a.speicher = speicher;
        a.kontext = [this]() -> QCoro::Task<Aktionskontext> {
            return [](QString t) -> QCoro::Task<Aktionskontext> {
                co_return Aktionskontext::auswahl(t);
            }(kontext);
        };
        a.sender = [this](const GroqKonfiguration&, std::stop_token) { return sender; };
        pipeline = std::make_unique<AktionsPipeline>(std::move(a));

        AufnahmeDienste d = dienste();
        d.aktion = [this](QString befehl, std::shared_ptr<Diktatsitzung> s,
                          AssistentSession* assistent, Bestaetiger frage,
                          QPointer<QObject> waechter) {
            return pipeline->verarbeite(befehl, s, assistent, frage, waechter);
        };
        d.bestaetigung = [this](Bestaetigungsfrage f) -> QCoro::Task<bool> {
            fragen << f.text;
            return [](bool a) -> QCoro::Task<bool> { co_return a; }(false);
        };
        d.fensterShot = [this]() -> QCoro::Task<std::optional<QByteArray>> {
            ++fotos;
            return [](std::optional<QByteArray> b) -> QCoro::Task<std::optional<QByteArray>> {
                co_return b;
            }(QByteArray("jpeg"));
        };
        d.zeigeNeuesErgebnis = [this](const QString& t) { imVerlaufsfenster << t; };
        c = std::make_unique<AufnahmeCoordinator>(std::move(d));
    }

    // Holds the action key, speaks, lets go; the recogniser hears `gesagt`.
    void handle(const QString& gesagt) {
        c->starteAufnahme(Aufnahmemodus::aktion, &taste);
        recorder.back()->liefere(sprachton(1.0));
        c->stoppeAufnahme(&taste);
        planer.vorspulen(AufnahmeCoordinator::nachlaufMs);
        streams.back()->liefereFinal(gesagt);
        ASSERT_TRUE(warteBis([&] { return !c->laeuft(); }));
    }
    std::optional<VerlaufEintrag> eintrag() {
        if (verlauf.eintraege().isEmpty()) return std::nullopt;
        return verlauf.eintraege().first();
    }
};

} // namespace

TEST(Aktionsweg, ErsetztDieAuswahl) {
    Aktionsweg w;
    w.kontext = QStringLiteral("hallo welt");
    w.sender->antworte(SkriptChatSender::aufrufe(
        {SkriptChatSender::aufruf("a", "ersetze_auswahl", {{"text", "Hallo Welt!"}})}));
    w.handle(QStringLiteral("mach das bitte schön"));
    EXPECT_EQ(w.einfueger.ereignisse, QStringList({"paste:Hallo Welt!"}));
    ASSERT_TRUE(w.eintrag());
    EXPECT_EQ(w.eintrag()->art, "Bearbeitung");
    EXPECT_EQ(w.eintrag()->gesagt, "mach das bitte schön");
    EXPECT_EQ(w.imVerlaufsfenster, QStringList({"Hallo Welt!"}));
    EXPECT_EQ(w.c->assistent().turns().size(), 1);
    EXPECT_EQ(w.fotos, 1);
}

// Without a selection the answer goes to the history window only.
TEST(Aktionsweg, AntwortOhneAuswahlGehtInsVerlaufsfenster) {
    Aktionsweg w;
    w.sender->antworte(SkriptChatSender::aufrufe(
        {SkriptChatSender::aufruf("a", "antworte", {{"text", "Es ist Montag."}})}));
    w.handle(QStringLiteral("welcher tag ist heute"));
    EXPECT_TRUE(w.einfueger.ereignisse.isEmpty());
    ASSERT_TRUE(w.eintrag());
    EXPECT_EQ(w.eintrag()->art, "Aktion");
    EXPECT_EQ(w.imVerlaufsfenster, QStringList({"Es ist Montag."}));
    // The model saw the screenshot-free request with no selection offered.
    ASSERT_EQ(w.sender->zustand()->anfragen.size(), 1u);
    for (const auto& schema : w.sender->zustand()->anfragen[0].werkzeuge)
        EXPECT_NE(schema.toObject().value("function").toObject().value("name").toString(),
                  "ersetze_auswahl");
}

TEST(Aktionsweg, UnveraendertUndFehlerAufDemHUD) {
    Aktionsweg w;
    w.kontext = QStringLiteral("gleich  bleibt");
    w.sender->antworte(SkriptChatSender::aufrufe(
        {SkriptChatSender::aufruf("a", "ersetze_auswahl", {{"text", "gleich bleibt"}})}));
    w.handle(QStringLiteral("korrigiere das hier"));
    EXPECT_EQ(w.anzeigen.model.fehler(), Texte::text("aktion.unveraendert"));
    EXPECT_TRUE(w.einfueger.ereignisse.isEmpty());
    EXPECT_TRUE(w.verlauf.eintraege().isEmpty());
    EXPECT_TRUE(w.imVerlaufsfenster.isEmpty());
    EXPECT_TRUE(w.c->assistent().turns().isEmpty());

    w.planer.vorspulen(AufnahmeCoordinator::fehlerMs);
    w.sender->antworte(SkriptChatSender::text(""));
    w.handle(QStringLiteral("noch einmal bitte"));
    EXPECT_EQ(w.anzeigen.model.fehler(), Texte::text("fehler.aktion"));
}

// Escape while the agent works: nothing is shown or inserted afterwards.
TEST(Aktionsweg, EscapeWaehrendDesAgenten) {
    Aktionsweg w;
    w.sender->zustand()->antworten.push_back([&w] {
        w.c->abbrechen();
        return SkriptChatSender::text("Zu spät.");
    });
    w.handle(QStringLiteral("sag etwas bitte"));
    EXPECT_TRUE(w.verlauf.eintraege().isEmpty());
    EXPECT_TRUE(w.imVerlaufsfenster.isEmpty());
    EXPECT_FALSE(w.anzeigen.model.fehler().has_value());
}

// A finished action donates a sample like a dictation, named by what it did and with no
// text; a refusal to change nothing, or no donation, sends none.
TEST(Aktionsweg, QualitaetsprobeNachDerAktion) {
    struct Fall {
        const char* name;
        bool spende;
        const char* kontext;
        const char* werkzeug;
        const char* modus; // nullptr: no sample
    };
    constexpr Fall faelle[] = {
        {"ersetzen", true, "hallo welt", "ersetze_auswahl", "bearbeitung"},
        {"antwort", true, "", "antworte", "aktion"},
        {"ohneSpende", false, "", "antworte", nullptr},
        {"unveraendert", true, "Hallo Welt!", "ersetze_auswahl", nullptr},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        Aktionsweg w;
        Einstellungen(w.speicher).setze(Einst::datenSpendeAktiv, f.spende);
        w.tokenVorhanden = true;
        w.kontext = QString::fromUtf8(f.kontext);
        w.sender->antworte(SkriptChatSender::aufrufe({SkriptChatSender::aufruf(
            "a", QString::fromLatin1(f.werkzeug), {{"text", "Hallo Welt!"}})}));
        w.handle(QStringLiteral("mach das bitte schön"));
        if (!f.modus) {
            EXPECT_TRUE(w.proben.empty());
            continue;
        }
        ASSERT_EQ(w.proben.size(), 1u);
        EXPECT_EQ(w.proben[0].record.modus, QString::fromLatin1(f.modus));
        EXPECT_TRUE(w.proben[0].record.hatAudio);
        EXPECT_TRUE(w.proben[0].record.rohTranskript.isEmpty() &&
                    w.proben[0].record.ergebnis.isEmpty() &&
                    w.proben[0].record.markierterText.isEmpty());
    }
}
