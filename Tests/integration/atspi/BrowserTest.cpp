#include "Fakes/FakeAnzeigen.h"
#include "Gegenstellen/ChatGegenstelle.h"
#include "Hilfen/Ablauf.h"
#include "Hilfen/AgentSender.h"
#include "Hilfen/AufgabeWarten.h"
#include "Hilfen/ChatZuege.h"
#include "Hilfen/ChromiumProzess.h"
#include "Hilfen/EchterFremdzugriff.h"
#include "Plattform/Atspi/AtspiBarrierefreiheit.h"
#include "Vokami/Agent/AktionsPipeline.h"
#include "Vokami/Fremdzugriff/AXKontext.h"
#include "Vokami/Fremdzugriff/BrowserText.h"
#include "Vokami/Fremdzugriff/Markierung.h"
#include "VokamiCore/Audio/Diktatsitzung.h"
#include "VokamiCore/Einstellungen/Speicher.h"
#include "VokamiCore/Grundlagen/Zeichen.h"
#include "VokamiCore/Verarbeitung/AssistentSession.h"

#include <QJsonArray>

#include <gtest/gtest.h>

// A real browser: Chromium (installed by scripts/install-deps --tests) on this X server and
// accessibility bus, showing a local page.
namespace {
class Browser : public ::testing::Test {
protected:
    AtspiBarrierefreiheit ax;
    EchterFremdzugriff echt{ax};
    Fremdzugriff& z = echt.zugriff;
    ChromiumProzess browser;

    void zeige(const QByteArray& html) {
        ASSERT_FALSE(ChromiumProzess::programm().isEmpty())
            << "chromium fehlt: scripts/install-deps --tests installiert es";
        ASSERT_TRUE(browser.zeige(html));
    }

    // Chromium fills its tree while the page settles and answers slowly while it starts
    // up without a GPU, more so under load.
    QString liesBis(const std::function<QCoro::Task<QString>()>& lies, const QString& erwartet) {
        QString text;
        warteBis(
            [&] {
                text = warteAufAufgabe(lies()).value_or(QString());
                return text == erwartet;
            },
            150000);
        return text;
    }
};
} // namespace

TEST_F(Browser, ChromiumSeitentext) {
    zeige("<html><body><h1>Willkommen</h1><p>Ein <a href='#'>Link</a> im Absatz.</p>"
          "<script>document.title='bereit'</script></body></html>");
    if (HasFatalFailure()) return;
    const qint64 log = loggroesse();
    const QString text = liesBis([&] { return BrowserText::seitentext(z); },
                                 QStringLiteral("Willkommen\nEin Link im Absatz."));
    EXPECT_EQ(text, "Willkommen\nEin Link im Absatz.")
        << neueLogzeilen(log).join('\n').toStdString();
}

// An action over a page with nothing selected: Chromium's document text is one placeholder
// per paragraph, which is no selection. The model hears that nothing is selected and is not
// offered to replace it.
TEST_F(Browser, AktionOhneAuswahlNenntKeineAuswahl) {
    zeige("<html><body><h1>Fahrplan</h1><p>Die Nordbahn fährt stündlich.</p>"
          "<p>Der Zug hält in Oranienburg.</p></body></html>");
    if (HasFatalFailure()) return;
    // The page's document holds the focus once Chromium has built its tree; as the
    // accessibility bus reports it, its text is then one placeholder per block.
    std::optional<FokusElement> dokument;
    const auto roh = [&]() -> QCoro::Task<std::optional<FokusElement>> {
        const auto e = co_await ax.fokus(0).warte(std::chrono::seconds(30));
        co_return e ? *e : std::nullopt;
    };
    ASSERT_TRUE(warteBis(
        [&] {
            dokument = warteAufAufgabe(roh(), 40000).value_or(std::nullopt);
            return dokument && dokument->rolle == QStringLiteral("document web") &&
                   dokument->wert == QString(3, QChar(Zeichen::objektPlatzhalter));
        },
        150000))
        << (dokument ? (dokument->rolle + u' ' + dokument->wert.value_or("-")).toStdString()
                     : "kein fokussiertes Element");

    ChatGegenstelle anbieter;
    QList<QJsonObject> zuege;
    anbieter.http().route("POST", anbieter.pfad("chat/completions"),
                          [&](const Anfrage&) { return naechsterZug(zuege); });
    AktionsDienste d;
    d.speicher = Speicher::imSpeicher();
    d.sender = agentSenderZu(anbieter.basisURL(), &echt.planer);
    d.kontext = [this] { return Markierung::fuerAktion(z); };
    AktionsPipeline pipeline(d);
    auto live = std::make_shared<FakeAnzeigen::Live>();
    auto sitzung = std::make_shared<Diktatsitzung>(Aufnahmemodus::aktion, nullptr, live);
    AssistentSession assistent{QDateTime::currentDateTime(), 12, 1200};
    QObject waechter;
    const Bestaetiger frage = [](Bestaetigungsfrage) -> QCoro::Task<bool> { co_return false; };
    const auto ausgang = warteAufAufgabe(pipeline.verarbeite(QStringLiteral("Was steht hier"),
                                                             sitzung, &assistent, frage, &waechter),
                                         60000);
    ASSERT_TRUE(ausgang.has_value());
    ASSERT_FALSE(anbieter.chatAnfragen().isEmpty());

    const QJsonObject anfrage = anbieter.chatAnfragen().first().json().object();
    const QString nutzer =
        anfrage.value("messages").toArray().last().toObject().value("content").toString();
    EXPECT_TRUE(nutzer.contains(QStringLiteral("Selected text: no"))) << nutzer.toStdString();
    EXPECT_FALSE(nutzer.contains(QStringLiteral("TEXT:"))) << nutzer.toStdString();
    EXPECT_FALSE(nutzer.contains(QChar(0xFFFC))) << nutzer.toStdString();
    QStringList werkzeuge;
    for (const QJsonValue& w : anfrage.value("tools").toArray())
        werkzeuge << w.toObject().value("function").toObject().value("name").toString();
    EXPECT_FALSE(werkzeuge.isEmpty());
    EXPECT_FALSE(werkzeuge.contains(QStringLiteral("ersetze_auswahl")))
        << werkzeuge.join(u',').toStdString();
}
