/*
 * Checks which tools an agent run is offered, in which order, and that changing tools pass through
 * a confirmation gate. AusstattungAufbau builds a run from fake services: platform tools that
 * record their calls, one server tool and a question handler with a preset answer. Tests change
 * the settings first, then call baue(), then run tools from the resulting box. The gate is also
 * tested directly for a destroyed owner, an aborted run and an oversized question.
 */
#include "Vokami/Agent/Werkzeugausstattung.h"
#include "Agentumgebung.h"
#include "Fakes/FakeEinfueger.h"
#include "Hilfen/AufgabeWarten.h"
#include "Hilfen/GeschriebenesLog.h"
#include "Hilfen/Warten.h"
#include "Vokami/Agent/SystemWerkzeuge.h"
#include "VokamiCore/Agent/Werkzeuge.h"
#include "VokamiCore/Grundlagen/Zusage.h"
#include "VokamiCore/Texte/Texte.h"

#include <QFile>

#include <chrono>
#include <stop_token>

#include <gtest/gtest.h>

namespace {

// Takes the text by value so that the coroutine frame owns it; a reference could dangle once the
// caller's temporary is gone.
QCoro::Task<Werkzeugausgabe> ok(QString t) {
    co_return Werkzeugausgabe::ok(t);
}

// Every platform row registered: a tool that asks through the run's gate when its row
// says so, and then records that it acted.
struct Plattform {
    // Names in the order in which the tools acted. A refused call leaves no entry, which is how
    // the tests tell asking from acting.
    QStringList gehandelt;
    // Replaces the whole map, so a test that swaps a single tool starts from fabriken() and
    // overwrites that one entry.
    std::optional<QHash<QString, WerkzeugFabrik>> ersatz; // instead of the recording tools
    // The factories and the tools they make capture this, so the Plattform object must stay in
    // place for as long as any of them can be called.
    QHash<QString, WerkzeugFabrik> fabriken() {
        if (ersatz) return *ersatz;
        QHash<QString, WerkzeugFabrik> f;
        for (const auto& z : Werkzeugausstattung::plattformZeilen()) {
            const QString name = QString::fromLatin1(z.name);
            const bool fragt = z.fragt;
            // Runs while the box is being built, when u.bestaetige already holds the gate of that
            // run. Name and flag are captured by value because the loop variables are gone by
            // then.
            f.insert(name, [this, name, fragt](const Werkzeugumfeld& u) {
                Werkzeug w{name, Werkzeuge::fn(name, "t", {}, {}), [this, name](QJsonObject) {
                               gehandelt << name;
                               return ok(QStringLiteral("erledigt"));
                           }};
                // The recording tool is wrapped only if its row asks. The question is the name
                // plus "?", for example "datei_papierkorb?", so a test can match a question to its
                // tool.
                return fragt ? mitBestaetigung(
                                   w,
                                   [name](const QJsonObject&) {
                                       return Bestaetigungsfrage(name + "?");
                                   },
                                   u.bestaetige)
                             : w;
            });
        }
        return f;
    }
};

// Fixture for one run. Its lambdas capture this and the run's environment points at u.waechter, so
// it must outlive the tools built from it.
struct AusstattungAufbau {
    Agentumgebung u;
    Plattform plattform;
    QStringList fragen;
    // The answer to every question, false meaning cancel. It is read when a question is asked, so
    // a test can change it after building.
    bool antwort = false;
    QList<MCPServerKonfig> gefragteServer;
    // The names handed to the server side as already taken.
    QSet<QString> belegt;

    // Builds the tool box with the current settings. An empty kontext means no selected text,
    // klasse is the window class in front, and mitPlattform = false leaves the platform tools
    // unregistered.
    Werkzeugausstattung::Ergebnis baue(const QString& kontext = {},
                                       std::optional<QString> klasse = std::nullopt,
                                       bool mitPlattform = true) {
        AktionsDienste d = u.dienste();
        if (mitPlattform) d.plattformWerkzeuge = plattform.fabriken();
        // Stands in for the server registry: it stores what it was given and returns one tool
        // behind the gate, whether or not a server is configured. That is why srv_schreibe turns
        // up in each expected list.
        d.serverWerkzeuge = [this](QList<MCPServerKonfig> server, Bestaetiger gate,
                                   QSet<QString> namen) -> QCoro::Task<QList<Werkzeug>> {
            gefragteServer = server;
            belegt = namen;
            Werkzeug w{"srv_schreibe", Werkzeuge::fn("srv_schreibe", "t", {}, {}),
                       [](QJsonObject) { return ok("srv"); }};
            // The inner lambda is the coroutine and has no captures; the list is passed as a
            // parameter and lives in its frame. A capturing coroutine lambda would read from a
            // closure that is already destroyed when it resumes.
            return
                [](QList<Werkzeug> l)
                    -> QCoro::Task<QList<Werkzeug>> { co_return l; }({mitBestaetigung(
                        w, [](const QJsonObject&) { return Bestaetigungsfrage("srv?"); }, gate)});
        };
        Werkzeugumfeld umfeld{u.speicher, "Anweisung", u.sitzung(klasse), {}, &u.waechter};
        // Notes the question before answering, so fragen also lists the questions that were
        // cancelled.
        Bestaetiger frage = [this](Bestaetigungsfrage f) -> QCoro::Task<bool> {
            fragen << f.text;
            return [](bool a) -> QCoro::Task<bool> { co_return a; }(antwort);
        };
        auto e = warteAufAufgabe(Werkzeugausstattung::baue(
            umfeld, kontext, frage, std::make_shared<const AktionsDienste>(std::move(d))));
        EXPECT_TRUE(e.has_value());
        // A build that did not finish has already failed the expectation above; the empty result
        // only lets the test run on without reading an empty optional.
        return e.value_or(Werkzeugausstattung::Ergebnis{});
    }
    // Calls a tool without arguments. A missing tool and one that does not finish both come back
    // as errors, so neither can match an expected success.
    Werkzeugausgabe rufe(const Werkzeugkasten& k, const QString& name) {
        const Werkzeug* w = k.finde(name);
        EXPECT_NE(w, nullptr) << name.toStdString();
        if (!w) return Werkzeugausgabe::fehler("fehlt");
        return warteAufAufgabe(w->ausfuehren({})).value_or(Werkzeugausgabe::fehler("hängt"));
    }
};

// These lists are in the order in which the box must offer the tools, because names are compared
// as sequences and not as sets.
const QStringList basis = {"rechne", "bildschirm_lesen", "web_suche", "web_oeffnen"};
const QStringList dateien = {"im_finder_oeffnen", "datei_papierkorb", "datei_suchen",
                             "ordner_listen",     "datei_lesen",      "datei_schreiben",
                             "datei_verschieben", "datei_umbenennen"};
const QStringList steuern = {
    "skript_ausfuehren", "app_woerterbuch",      "app_oeffnen",
    "app_beenden",       "zwischenablage_lesen", "zwischenablage_schreiben",
    "ui_lesen",          "ui_klicken",           "ui_tippen"};

// The name is the same for each server and the id is new on each call, so a test that needs to
// tell servers apart has to do so by command or active flag.
MCPServerKonfig server(const QString& befehl, bool aktiv) {
    return {QUuid::createUuid(), "Dateien", befehl, aktiv};
}

} // namespace

TEST(Werkzeugausstattung, Namensfolgen) {
    struct Fall {
        const char* name;
        // Applied to a fresh fixture before the build, so no setting leaks from one case into the
        // next.
        std::function<void(Einstellungen&)> setze;
        QString kontext;
        std::optional<QString> klasse;
        QStringList erwartet;
    };
    // The tail of a run without selected text. With text, ersetze_auswahl goes between these two,
    // so those cases spell the tail out.
    const QStringList ende = {"srv_schreibe", "antworte"};
    const Fall faelle[] = {
        {"alles aus", [](Einstellungen&) {}, {}, std::nullopt, basis + ende},
        {"mit Kontext", [](Einstellungen&) {}, "Text", std::nullopt,
         basis + QStringList{"srv_schreibe", "ersetze_auswahl", "antworte"}},
        {"Browser vorn",
         [](Einstellungen&) {},
         {},
         "firefox",
         basis + QStringList{"seite_lesen"} + ende},
        {"Terminal vorn", [](Einstellungen&) {}, {}, "XTerm", basis + ende},
        {"Dateien",
         [](Einstellungen& e) { e.setze(Einst::agentDateienAktiv, true); },
         {},
         std::nullopt,
         basis + dateien + ende},
        {"Dateien mit Dateiserver",
         [](Einstellungen& e) {
             // An active file server takes over the file work: of the eight built-in file tools
             // only im_finder_oeffnen and datei_papierkorb remain.
             e.setze(Einst::agentDateienAktiv, true);
             e.setze(Einst::mcpServer,
                     {server("npx -y @modelcontextprotocol/server-filesystem ~", true)});
         },
         {},
         std::nullopt,
         basis + QStringList{"im_finder_oeffnen", "datei_papierkorb"} + ende},
        {"Dateiserver aus",
         [](Einstellungen& e) {
             // The same server switched off must not displace anything, so all eight file tools
             // are back.
             e.setze(Einst::agentDateienAktiv, true);
             e.setze(Einst::mcpServer,
                     {server("npx -y @modelcontextprotocol/server-filesystem ~", false)});
         },
         {},
         std::nullopt,
         basis + dateien + ende},
        {"Kalender und Kurzbefehle",
         [](Einstellungen& e) {
             // Two independent switches: three calendar tools come from the first and two shortcut
             // tools from the second, in that order.
             e.setze(Einst::agentKalenderAktiv, true);
             e.setze(Einst::agentShortcutsAktiv, true);
         },
         {},
         std::nullopt,
         basis +
             QStringList{"termine_abfragen", "termin_anlegen", "erinnerung_anlegen",
                         "shortcuts_liste", "shortcut_ausfuehren"} +
             ende},
        {"Steuern und Shell",
         [](Einstellungen& e) {
             // These two switches add the control tools and the shell but no file tools.
             e.setze(Einst::agentMacSteuernAktiv, true);
             e.setze(Einst::agentShellAktiv, true);
         },
         {},
         std::nullopt,
         basis + steuern + QStringList{"shell_ausfuehren"} + ende},
        {"Vollmacht", [](Einstellungen& e) { e.setze(Einst::agentVollmacht, true); }, "Text",
         "chromium",
         basis + QStringList{"seite_lesen"} + dateien +
             QStringList{"termine_abfragen", "termin_anlegen", "erinnerung_anlegen",
                         "shortcuts_liste", "shortcut_ausfuehren"} +
             steuern +
             QStringList{"shell_ausfuehren", "srv_schreibe", "ersetze_auswahl", "antworte"}},
    };
    // The Vollmacht case sets only agentVollmacht, yet expects the tools of each group; the page
    // reader still depends on a browser being in front, here "chromium". "XTerm" shows that
    // another window class does not add it.
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        AusstattungAufbau a;
        f.setze(a.u.einst);
        EXPECT_EQ(a.baue(f.kontext, f.klasse).kasten.namen(), f.erwartet);
    }
}

// A row without a registered tool is not offered; the box still holds its fixed rows.
TEST(Werkzeugausstattung, NichtRegistrierteWerkzeugeFehlen) {
    AusstattungAufbau a;
    a.u.einst.setze(Einst::agentVollmacht, true);
    // Full permission cannot bring in a tool that has no factory. The basic tools and the closing
    // tool appear without any platform factory.
    const QStringList erwartet = basis + QStringList{"srv_schreibe", "antworte"};
    EXPECT_EQ(a.baue({}, std::nullopt, false).kasten.namen(), erwartet);
    EXPECT_EQ(a.gefragteServer.size(), 0);
    a.u.einst.setze(Einst::mcpServer, {server("a", true), server("b", false)});
    a.baue();
    EXPECT_EQ(a.gefragteServer.size(), 2); // the registry gets the whole list
}

// The servers learn every built-in name of the run, the closing tools included, so none
// of their tools can take one.
TEST(Werkzeugausstattung, ServerKennenAlleEigenenNamen) {
    AusstattungAufbau a;
    a.u.einst.setze(Einst::agentVollmacht, true);
    // Selected text and a browser in front bring in ersetze_auswahl and seite_lesen, so the widest
    // set of built-in names is checked.
    QStringList eigene = a.baue("Text", "firefox").kasten.namen();
    // The server's own tool is in the box but was not among the names reserved before the server
    // was asked. Without removing it the sets would differ by one.
    eigene.removeAll("srv_schreibe");
    EXPECT_EQ(a.belegt, QSet<QString>(eigene.begin(), eigene.end()));
    EXPECT_TRUE(a.belegt.contains("datei_lesen"));
    EXPECT_TRUE(a.belegt.contains("antworte"));
    EXPECT_TRUE(a.belegt.contains("ersetze_auswahl"));
}

// Every changing tool asks first, server tools included; cancel does nothing.
TEST(Werkzeugausstattung, GateFragtUndAbbruchTutNichts) {
    AusstattungAufbau a;
    a.u.einst.setze(Einst::agentVollmacht, true);
    // The preset answer is still false here, so each question in the loop is cancelled.
    const auto e = a.baue();
    EXPECT_FALSE(e.yolo);
    for (const auto& z : Werkzeugausstattung::plattformZeilen()) {
        const QString name = QString::fromLatin1(z.name);
        SCOPED_TRACE(z.name);
        const auto aus = a.rufe(e.kasten, name);
        if (z.fragt) {
            // A cancelled call is reported as a normal result and not as an error, with a text
            // that tells the model what happened.
            EXPECT_EQ(aus, Werkzeugausgabe::ok("Vom Nutzer abgebrochen."));
            EXPECT_EQ(a.fragen.last(), name + "?");
        } else {
            EXPECT_EQ(aus, Werkzeugausgabe::ok("erledigt"));
        }
    }
    EXPECT_EQ(a.rufe(e.kasten, "srv_schreibe"), Werkzeugausgabe::ok("Vom Nutzer abgebrochen."));
    QStringList ohneFrage;
    // Starts at 1 because the server tool called just above asked too but has no platform row.
    int mitFrage = 1; // the server tool
    for (const auto& z : Werkzeugausstattung::plattformZeilen()) {
        if (z.fragt)
            ++mitFrage;
        else
            ohneFrage << QString::fromLatin1(z.name);
    }
    EXPECT_EQ(a.fragen.size(), mitFrage);
    // Only the tools that do not ask have acted, in row order; the cancelled ones left nothing
    // behind.
    EXPECT_EQ(a.plattform.gehandelt, ohneFrage);

    // The box is not rebuilt: the same tool now asks again and goes through, so an earlier refusal
    // is not remembered.
    a.antwort = true;
    EXPECT_EQ(a.rufe(e.kasten, "shell_ausfuehren"), Werkzeugausgabe::ok("erledigt"));
    EXPECT_EQ(a.plattform.gehandelt.last(), "shell_ausfuehren");
}

// With confirmations off, the gate agrees without calling the question handler. The preset answer
// is still false, so a question asked by mistake would also show up as a cancelled call.
TEST(Werkzeugausstattung, OhneBestaetigungenWirdNieGefragt) {
    AusstattungAufbau a;
    a.u.einst.setze(Einst::agentVollmacht, true);
    a.u.einst.setze(Einst::yoloModus, true);
    const auto e = a.baue();
    EXPECT_TRUE(e.yolo);
    EXPECT_EQ(a.rufe(e.kasten, "datei_papierkorb"), Werkzeugausgabe::ok("erledigt"));
    EXPECT_EQ(a.rufe(e.kasten, "srv_schreibe"), Werkzeugausgabe::ok("srv"));
    EXPECT_TRUE(a.fragen.isEmpty());
}

TEST(Werkzeugausstattung, GateSagtNeinWennDerBesitzerWeg) {
    int gefragt = 0;
    auto waechter = std::make_unique<QObject>();
    const Bestaetiger gate = Werkzeugausstattung::gate(
        false, waechter.get(), [&](Bestaetigungsfrage) -> QCoro::Task<bool> {
            ++gefragt;
            // The user would say yes each time, so the later false can only come from the gate
            // itself.
            return [](bool a) -> QCoro::Task<bool> { co_return a; }(true);
        });
    EXPECT_EQ(warteAufAufgabe(gate(Bestaetigungsfrage("a?"))), true);
    // Destroys the owner while the gate lives on. The gate must notice this before it calls the
    // handler, which is why the count stays at 1.
    waechter.reset();
    EXPECT_EQ(warteAufAufgabe(gate(Bestaetigungsfrage("b?"))), false);
    EXPECT_EQ(gefragt, 1);
}

// Once the run has been aborted (Escape, quit) the gate approves nothing, with
// confirmations on or off; the question it asks carries the run's stop, and a yes that
// comes after the stop counts as no.
TEST(Werkzeugausstattung, GateEinesAbgebrochenenLaufsSagtNein) {
    QObject waechter;
    for (const bool yolo : {false, true}) {
        SCOPED_TRACE(yolo);
        std::stop_source lauf;
        int gefragt = 0;
        std::stop_token mitgegeben;
        // Keeps the user's answer open, so the test can place the stop between the question and
        // the answer.
        Zusage<bool> antwort;
        const Bestaetiger gate = Werkzeugausstattung::gate(
            yolo, &waechter,
            [&](Bestaetigungsfrage f) -> QCoro::Task<bool> {
                ++gefragt;
                mitgegeben = f.abbruch;
                return [](Zusage<bool> z) -> QCoro::Task<bool> {
                    // The promise is passed by value into the coroutine frame. The 15 seconds keep
                    // a failing test from hanging; running out counts as no.
                    co_return (co_await z.warte(std::chrono::seconds(15))).value_or(false);
                }(antwort);
            },
            lauf.get_token());
        Bestaetigungsfrage immer("versteckt?");
        // Such a question is put to the user even with confirmations off. Without it the round
        // with yolo = true would never reach the handler and gefragt would stay 0.
        immer.immer = true;
        auto offen = gate(immer);
        // The question must be open before the stop is requested; otherwise the gate would refuse
        // at once and the late yes would not be tested.
        ASSERT_TRUE(warteBis([&] { return gefragt == 1; }));
        EXPECT_EQ(mitgegeben, lauf.get_token());
        // The order matters: stop first, then yes. The answer is true, and the gate must still
        // return false.
        lauf.request_stop();
        antwort.erfuelle(true);
        EXPECT_EQ(warteAufAufgabe(std::move(offen)), false);
        // In the yolo round this question would normally be approved unasked; the stop outranks
        // that too.
        EXPECT_EQ(warteAufAufgabe(gate(Bestaetigungsfrage("a?"))), false);
        EXPECT_EQ(warteAufAufgabe(gate(immer)), false);
        EXPECT_EQ(gefragt, 1);
    }
}

// A question too large to show is refused by the gate itself: the user is not asked, the
// tool does not act, and the model learns why rather than that the user said no. The next
// call asks as usual.
TEST(Werkzeugausstattung, ZuGrosseRueckfrageIstEinFehlerFuerDasModell) {
    AusstattungAufbau a;
    a.u.einst.setze(Einst::agentVollmacht, true);
    FakeEinfueger einfueger;
    // Keeps the recording tools and replaces only ui_tippen with the real one, since inserting an
    // existing key overwrites its value. The replacement must be set before baue(), which fetches
    // the factories.
    auto fabriken = a.plattform.fabriken();
    fabriken.insert("ui_tippen", [&einfueger](const Werkzeugumfeld& u) {
        return SystemWerkzeuge::uiTippen(u.bestaetige, einfueger);
    });
    a.plattform.ersatz = fabriken;
    const auto e = a.baue();
    const Werkzeug* tippen = e.kasten.finde("ui_tippen");
    ASSERT_NE(tippen, nullptr);
    // 11 characters plus 700,000 makes 700,011, far above the 64 KiB (65,536 bytes) that a
    // question may hold.
    const QString riesig = "echo hallo\n" + QString(700 * 1000, u'x');
    const auto aus = warteAufAufgabe(tippen->ausfuehren({{"text", riesig}}));
    ASSERT_TRUE(aus.has_value());
    EXPECT_EQ(aus->art, Werkzeugausgabe::Art::fehler);
    EXPECT_TRUE(aus->text.contains("zu groß")) << aus->text.toStdString();
    EXPECT_TRUE(aus->text.contains("höchstens 64 KiB")) << aus->text.toStdString();
    EXPECT_TRUE(a.fragen.isEmpty());
    // Neither a question nor a keystroke happened, so the refusal came before both.
    EXPECT_TRUE(einfueger.ereignisse.isEmpty());
    QFile log(geschriebenesLog());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(log.readAll()).contains("Rückfrage zu groß"));

    // The preset answer is false, so a short text is asked about and cancelled. Exactly one
    // question in total shows that the oversized one never reached the user.
    EXPECT_EQ(warteAufAufgabe(tippen->ausfuehren({{"text", "kurz"}})),
              Werkzeugausgabe::ok("Vom Nutzer abgebrochen."));
    EXPECT_EQ(a.fragen, QStringList{Texte::text(QStringLiteral("bestaetigung.frage.tippen"))});
}
