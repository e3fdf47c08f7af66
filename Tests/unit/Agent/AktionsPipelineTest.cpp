/*
 * Runs the action pipeline from a spoken command to its outcome against a scripted chat model. A
 * test sets context and settings, queues the model's replies in the order they will be used, runs
 * the command, then checks the outcome, the recorded requests, the written log and the live
 * display. Replies, requests and memory belong to the test's fixture and survive from one run to
 * the next, while the pipeline itself is built anew for each run. The log is a file shared by all
 * tests here, which is why a fresh fixture deletes it first.
 */
#include "Vokami/Agent/AktionsPipeline.h"
#include "Agentumgebung.h"
#include "Fakes/FakeEinfueger.h"
#include "Hilfen/AufgabeWarten.h"
#include "Hilfen/GeschriebenesLog.h"
#include "Hilfen/QtAusgabe.h"
#include "Vokami/Agent/SystemWerkzeuge.h"
#include "VokamiCore/Agent/AssistentPrompt.h"
#include "VokamiCore/Grundlagen/DateiLog.h"
#include "VokamiCore/Netz/DienstFehler.h"
#include "VokamiCore/Texte/Texte.h"
#include "VokamiCore/Verarbeitung/AssistentSession.h"

#include <QFile>
#include <QLocale>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// Returns the log without the leading fields that change from run to run, so tests can compare
// whole lines. A log that cannot be opened gives an empty list, not a failure.
QStringList logZeilen() {
    QFile f(geschriebenesLog());
    if (!f.open(QIODevice::ReadOnly)) return {};
    QStringList zeilen;
    // Cuts the first three space-separated fields and the space after them: "a b c FEHLER: x"
    // becomes "FEHLER: x". The anchor limits the removal to the start of the line, so later words
    // stay even if they look alike.
    static const QRegularExpression datum(QStringLiteral("^\\S+ \\S+ \\S+ "));
    for (const QString& z : QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts))
        zeilen << QString(z).remove(datum);
    return zeilen;
}

struct Pipeline {
    Agentumgebung u;
    AssistentSession assistent{QDateTime(QDate(2026, 12, 14), QTime(9, 0)), 12, 1200};
    QStringList fragen;
    QHash<QString, WerkzeugFabrik> plattform; // the platform tools, when a test needs some

    // Without the removal, lines from an earlier fixture would shift the positions that tests read
    // by index. The language is fixed because results are compared with translated messages.
    Pipeline() {
        QFile::remove(geschriebenesLog());
        Texte::setzeSprache("de");
    }
    // Runs one command to its end. Without a session it makes one whose front app is firefox, so a
    // test that needs no app, or needs to keep hold of the session, must pass its own.
    Aktionsausgang laufe(const QString& befehl, std::shared_ptr<Diktatsitzung> s = {}) {
        if (!s) s = u.sitzung(QStringLiteral("firefox"));
        AktionsDienste d = u.dienste();
        if (!plattform.isEmpty()) d.plattformWerkzeuge = plattform;
        AktionsPipeline p(std::move(d));
        // Writes down every question and answers no. An empty list after a run therefore proves
        // that nobody was asked.
        Bestaetiger frage = [this](Bestaetigungsfrage f) -> QCoro::Task<bool> {
            fragen << f.text;
            // The answer travels as a parameter, which the coroutine frame keeps. A capture would
            // live in the temporary closure, which is gone once this statement ends.
            return [](bool a) -> QCoro::Task<bool> { co_return a; }(false);
        };
        // An empty result means the task did not finish. The expectation then fails, and the
        // substitute error outcome lets the test go on to its other checks instead of reading an
        // empty optional.
        auto a = warteAufAufgabe(p.verarbeite(befehl, s, &assistent, frage, &u.waechter));
        EXPECT_TRUE(a.has_value());
        return a.value_or(Aktionsausgang::fehler("hängt"));
    }
    const std::vector<SkriptChatSender::Anfrage>& anfragen() {
        return u.sender->zustand()->anfragen;
    }
    // Takes the content of the last message in a request. In the first request that is the user
    // message; in the request after a tool call it is the tool's result. An index beyond the
    // recorded requests throws.
    QString nutzer(int anfrage = 0) {
        const auto n = anfragen().at(anfrage).nachrichten;
        return n.last().toObject().value("content").toString();
    }
    // Keeps the order in which the tools were offered, and tests compare that order too.
    QStringList werkzeuge(int anfrage = 0) {
        QStringList namen;
        for (const auto& w : anfragen().at(anfrage).werkzeuge)
            namen << w.toObject().value("function").toObject().value("name").toString();
        return namen;
    }
    // Queues a model reply that calls the replacement tool with this text. It has to be queued
    // before the run that should receive it.
    void ersetze(const QString& text) {
        u.sender->antworte(SkriptChatSender::aufrufe(
            {SkriptChatSender::aufruf("e", "ersetze_auswahl", {{"text", text}})}));
    }
};

// The day matches the fixed clock of the environment. It is formatted with the system locale
// because the expected text has to hold on machines with different locales.
QString datum() {
    return QLocale::system().toString(QDate(2026, 12, 14), QLocale::LongFormat);
}

} // namespace

// The whole user message, the system prompt, and what the log and the display show.
TEST(AktionsPipeline, ErsetztDieAuswahl) {
    Pipeline p;
    // The surrounding blanks matter: the message must carry the context untrimmed, and the log
    // counts them too.
    p.u.kontext = QStringLiteral("  hallo welt\n");
    p.u.browser = QStringLiteral("Firefox");
    p.u.einst.setze(Einst::nutzerName, "Anna");
    p.u.einst.setze(Einst::verzeichnisAliase, {{QUuid::createUuid(), "Projekte", "~/Projekte"}});
    p.u.einst.setze(Einst::agentDateienAktiv, true);
    p.ersetze("Hallo Welt!");
    const auto aus = p.laufe("mach das förmlich");
    EXPECT_EQ(aus.art, Aktionsausgang::Art::fertig);
    EXPECT_EQ(aus.text, "Hallo Welt!");
    EXPECT_TRUE(aus.ersetzen);

    ASSERT_EQ(p.anfragen().size(), 1u);
    // The order of the parts is checked along with their wording: context line, locked abilities,
    // folders, browser, command, text. The alias "~/Projekte" arrives with the tilde replaced by
    // the environment's home, as /home/anna/Projekte.
    const QString erwartet =
        "KONTEXT [Date: " + datum() +
        " · App: firefox · Selected text: yes (see TEXT)]\nHINWEIS: Diese Fähigkeiten sind "
        "noch NICHT freigeschaltet: Kalender & Erinnerungen, Kurzbefehle ausführen, Desktop "
        "steuern (Apps, Mail senden, klicken). Wenn die Aufgabe eine davon bräuchte, nutze NICHT "
        "den Bildschirm als Ersatz — sage dem Nutzer freundlich, er soll sie in den "
        "Einstellungen unter „Assistent darf …“ aktivieren.\nKNOWN FOLDERS (use these paths "
        "directly when the user names them):\nProjekte = /home/anna/Projekte\nThe user's "
        "default browser is Firefox — when they say \"my browser\" or \"the browser\", they "
        "mean Firefox, NOT another browser (unless they name one).\nANWEISUNG: mach das "
        "förmlich\n\nTEXT:\n  hallo welt\n";
    EXPECT_EQ(p.nutzer(), erwartet);
    const QJsonArray n = p.anfragen()[0].nachrichten;
    EXPECT_EQ(n.first().toObject().value("content").toString(),
              AssistentPrompt::system("Anna", ""));
    EXPECT_EQ(p.werkzeuge(), QStringList({"rechne", "bildschirm_lesen", "web_suche", "web_oeffnen",
                                          "seite_lesen", "ersetze_auswahl", "antworte"}));
    // The memory gained the whole exchange.
    ASSERT_EQ(p.assistent.turns().size(), 1);
    // What is remembered as the question is the whole message sent to the model, not just the
    // spoken command.
    EXPECT_EQ(p.assistent.turns()[0].frage, erwartet);
    EXPECT_EQ(p.u.live->texte, QStringList({Texte::text("agent.denkt")}));

    // Command, context and result show up as lengths, not as text: "mach das förmlich" has 17
    // characters, the untrimmed context 2 + 10 + 1 = 13, and "Hallo Welt!" 11.
    const QStringList zeilen = logZeilen();
    // Reading by value() yields an empty string when the log is too short, so the check fails
    // instead of crashing.
    EXPECT_EQ(zeilen.value(0), "Aktion-Befehl (17 Z.)");
    EXPECT_TRUE(zeilen.value(1).startsWith("🤖 Agent-Start [DSGVO/"));
    EXPECT_TRUE(zeilen.value(1).endsWith(
        "] auswahl=13Z app=firefox tools=[rechne,bildschirm_lesen,web_suche,web_oeffnen,"
        "seite_lesen,ersetze_auswahl,antworte] befehl=(17 Z.)"))
        << zeilen.value(1).toStdString();
    EXPECT_EQ(zeilen.mid(2), QStringList({"🤖   Runde 1: 2 Nachrichten, 7 Werkzeuge",
                                          "🤖   → Tool-Calls: ersetze_auswahl",
                                          "🤖   → ersetze_auswahl (11 Z.)",
                                          "🤖 Agent fertig: ersetzen (11 Z.)"}));
}

// Nothing selected, the field's whole text was the context: the model hears that, and a
// replacement replaces that text once it is selected, or goes to the window when it cannot
// be selected. A selection is replaced as it stands.
TEST(AktionsPipeline, ErsetztWasDerKontextWar) {
    using H = Aktionskontext::Herkunft;
    const QString satz = QStringLiteral("Remind me to call my sister tomorrow morning.");
    struct Fall {
        const char* name;
        H herkunft;
        bool waehlbar;
        bool ersetzt;
        const char* zeile;
        int gewaehlt;
    };
    // The last case forbids selecting on purpose. It still ends in a replacement with no selection
    // request, which shows that a real selection is not selected again.
    const Fall faelle[] = {
        {"Feldinhalt", H::feldinhalt, true, true,
         "Selected text: no · Field text: yes (see TEXT, the focused field's whole content)]", 1},
        {"Feldinhalt nicht markierbar", H::feldinhalt, false, false,
         "Selected text: no · Field text: yes (see TEXT, the focused field's whole content)]", 1},
        {"Auswahl", H::auswahl, false, true, "Selected text: yes (see TEXT)]", 0},
    };
    // Each case gets its own fixture, and with it an empty log and an empty record of selections.
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        Pipeline p;
        p.u.kontext = satz;
        p.u.herkunft = f.herkunft;
        p.u.waehlbar = f.waehlbar;
        // The reply has to differ from the context by more than whitespace, or the run would end
        // as unchanged.
        p.ersetze(satz.toUpper());
        const auto aus = p.laufe("make this text upper case");
        EXPECT_EQ(aus.art, Aktionsausgang::Art::fertig);
        EXPECT_EQ(aus.text, satz.toUpper());
        EXPECT_EQ(aus.ersetzen, f.ersetzt);
        EXPECT_TRUE(p.nutzer().contains(QString::fromUtf8(f.zeile))) << p.nutzer().toStdString();
        EXPECT_TRUE(p.werkzeuge().contains("ersetze_auswahl"));
        // Has to be fatal, because the first entry is read next.
        ASSERT_EQ(p.u.gewaehlt.size(), f.gewaehlt);
        if (f.gewaehlt > 0) {
            EXPECT_EQ(p.u.gewaehlt[0].text, satz);
            EXPECT_EQ(p.u.gewaehlt[0].herkunft, H::feldinhalt);
        }
        // The log line must appear exactly when the replacement was turned into a window result,
        // so its absence is checked in the other cases.
        EXPECT_EQ(logZeilen().contains(
                      "🤖 Feldinhalt nicht markiert → Ergebnis im Fenster statt Ersetzen"),
                  !f.ersetzt);
    }
}

// A trigger word found in the spoken command swaps the command for the stored instruction. The
// context has only two characters once trimmed, " ab \n" to "ab", and is treated as nothing
// selected: no TEXT part and no replacement tool.
TEST(AktionsPipeline, EigenerBefehlUndKurzerKontext) {
    Pipeline p;
    p.u.kontext = QStringLiteral(" ab \n");
    // Both triggers occur in "Bitte eine Zusammenfassung" if case is ignored, yet only the first
    // entry's instruction may be used.
    p.u.einst.setze(Einst::befehle,
                    {{QUuid::createUuid(), "Eins", "zusammenfassung", "Fasse zusammen.", false},
                     {QUuid::createUuid(), "Zwei", "ZUSAMMEN", "Nicht ich.", false}});
    p.u.sender->antworte(SkriptChatSender::text("Kurz."));
    const auto aus = p.laufe("Bitte eine Zusammenfassung", p.u.sitzung());
    EXPECT_EQ(aus.art, Aktionsausgang::Art::fertig);
    EXPECT_FALSE(aus.ersetzen);
    EXPECT_TRUE(p.nutzer().endsWith("\nANWEISUNG: Fasse zusammen."));
    EXPECT_TRUE(p.nutzer().startsWith("KONTEXT [Date: " + datum() + " · Selected text: no]"));
    EXPECT_FALSE(p.werkzeuge().contains("ersetze_auswahl"));
    EXPECT_FALSE(p.werkzeuge().contains("seite_lesen"));
    EXPECT_TRUE(logZeilen().contains("Eigener Befehl erkannt (15 Z.)"));
}

// The other side of the limit: "\n abc \n" trims to three characters and counts as context.
// Trimming serves only the measurement, since the message ends with the original text, line breaks
// and blanks included.
TEST(AktionsPipeline, DreiZeichenSindKontext) {
    Pipeline p;
    p.u.kontext = QStringLiteral("\n abc \n");
    p.u.einst.setze(Einst::agentVollmacht, true);
    p.u.sender->antworte(SkriptChatSender::text("ok"));
    p.laufe("x");
    EXPECT_TRUE(p.nutzer().endsWith("ANWEISUNG: x\n\nTEXT:\n\n abc \n"));
    EXPECT_FALSE(p.nutzer().contains("HINWEIS")); // full authority: nothing is locked
    EXPECT_TRUE(p.werkzeuge().contains("ersetze_auswahl"));
}

// Covers the ways a run can end without an abort. Failures carry a translated message and leave no
// trace in the memory; only the successful answer is remembered.
TEST(AktionsPipeline, WieEndetEinLauf) {
    struct Fall {
        const char* name;
        std::function<void(SkriptChatSender&)> skript;
        Aktionsausgang::Art art;
        const char* text; // message key for fehler
        bool erinnert;
    };
    const Fall faelle[] = {
        {"unveraendert",
         [](SkriptChatSender& s) {
             // Differs from the context "Der Text bleibt" only in its whitespace. The pipeline
             // must see that as no change and report it instead of replacing the text with itself.
             s.antworte(SkriptChatSender::aufrufe({SkriptChatSender::aufruf(
                 "e", "ersetze_auswahl", {{"text", "Der   Text\nbleibt"}})}));
         },
         Aktionsausgang::Art::fehler, "aktion.unveraendert", false},
        {"leer", [](SkriptChatSender& s) { s.antworte(SkriptChatSender::text("  ")); },
         Aktionsausgang::Art::fehler, "fehler.aktion", false},
        {"Dienstfehler", [](SkriptChatSender& s) { s.wirf(DienstFehler::http(500, "x")); },
         Aktionsausgang::Art::fehler, "fehler.aktion", false},
        {"Antwort",
         [](SkriptChatSender& s) {
             // An answer given through this tool ends the run just as plain text would. It is a
             // result to show, so nothing is replaced even though there is a selection.
             s.antworte(SkriptChatSender::aufrufe(
                 {SkriptChatSender::aufruf("a", "antworte", {{"text", "Neu"}})}));
         },
         Aktionsausgang::Art::fertig, "Neu", true},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        Pipeline p;
        p.u.kontext = QStringLiteral("Der Text bleibt");
        f.skript(*p.u.sender);
        const auto aus = p.laufe("korrigiere");
        EXPECT_EQ(aus.art, f.art);
        if (f.art == Aktionsausgang::Art::fehler)
            EXPECT_EQ(aus.text, Texte::text(QString::fromLatin1(f.text)));
        else
            EXPECT_EQ(aus.text, f.text);
        EXPECT_FALSE(aus.ersetzen);
        EXPECT_EQ(p.assistent.turns().size(), f.erinnert ? 1 : 0);
        // Wrapped for the comparison because two plain C strings would be compared by address.
        if (QLatin1String(f.name) == QLatin1String("Dienstfehler")) {
            EXPECT_TRUE(logZeilen().contains(
                "FEHLER: 🤖 Agent Dienstfehler: HTTP-Status 500 (interner Serverfehler)"));
        }
    }
}

// An abort while the agent runs drops the result without a word.
TEST(AktionsPipeline, AbbruchVerwirftDasErgebnis) {
    Pipeline p;
    auto s = p.u.sitzung();
    // Queues a function instead of a finished reply. It runs when the model is asked, so the abort
    // falls between the request and its answer. It holds its own reference to the session.
    p.u.sender->zustand()->antworten.push_back([s] {
        s->abgebrochen = true;
        return SkriptChatSender::text("Zu spät.");
    });
    EXPECT_EQ(p.laufe("x", s).art, Aktionsausgang::Art::still);
    EXPECT_TRUE(p.assistent.turns().isEmpty());
    s->abgebrochen = true;
    EXPECT_EQ(p.laufe("x", s).art, Aktionsausgang::Art::still);
    // Still one request after two runs: a session that was already aborted never reaches the
    // model.
    EXPECT_EQ(p.anfragen().size(), 1u);
}

// Confirmations on: 5 turns and each tool twice; off: 40 turns, no budget.
TEST(AktionsPipeline, RundenUndBudgetNachBestaetigungsModus) {
    for (const bool yolo : {false, true}) {
        SCOPED_TRACE(yolo);
        Pipeline p;
        p.u.einst.setze(Einst::yoloModus, yolo);
        // Six identical calls are one more than the five turns allowed with confirmations on, so
        // that limit is really reached. Without confirmations all six are used up and the text
        // after them ends the run.
        for (int i = 0; i < 6; ++i)
            p.u.sender->antworte(SkriptChatSender::aufrufe(
                {SkriptChatSender::aufruf(QString::number(i), "rechne", {{"ausdruck", "1+1"}})}));
        p.u.sender->antworte(SkriptChatSender::text("Zwei."));
        const auto aus = p.laufe("rechne");
        // With confirmations on: five turns, then the closing request gets the scripted
        // sixth call (no text) and the run fails empty.
        EXPECT_EQ(aus.art, yolo ? Aktionsausgang::Art::fertig : Aktionsausgang::Art::fehler);
        // Without confirmations, six calls and the final text make 7 requests; with them, five
        // turns and the closing request make 6.
        EXPECT_EQ(p.anfragen().size(), yolo ? 7u : 6u);
        // Counted in the last request, since it carries the conversation so far. Of the five calls
        // answered by then, the first two ran and the third, fourth and fifth were refused, which
        // gives 3.
        int budgetTexte = 0;
        for (const auto& n : p.anfragen().back().nachrichten)
            if (n.toObject().value("content").toString().startsWith(
                    "BUDGET ERSCHÖPFT: Du hast rechne bereits 2x"))
                ++budgetTexte;
        EXPECT_EQ(budgetTexte, yolo ? 0 : 3);
    }
}

// The agent's steps reach the live display as status texts.
TEST(AktionsPipeline, StatusAufDerLiveAnzeige) {
    Pipeline p;
    p.u.sender->antworte(SkriptChatSender::aufrufe(
        {SkriptChatSender::aufruf("a", "web_oeffnen", {{"url", "example.org"}})}));
    p.u.sender->antworte(SkriptChatSender::text("Offen."));
    const auto s = p.u.sitzung();
    p.laufe("öffne example.org", s);
    // The run's return does not guarantee that the second status has arrived, so the test waits
    // for it before comparing the list.
    warteBis([&] { return p.u.live->texte.size() >= 2; }, 60000);
    EXPECT_EQ(p.u.live->texte,
              QStringList({Texte::text("agent.denkt"), Texte::text("agent.steuert")}));
    EXPECT_EQ(p.u.geoeffnet, QList<QUrl>({QUrl("https://example.org")}));
}

// A model answer that asks to type 700,000 characters: nobody is asked (the panel is never
// built), nothing is typed, and the model is told why, then carries on.
TEST(AktionsPipeline, RiesigeRueckfrageWirdNichtGestellt) {
    Pipeline p;
    p.u.einst.setze(Einst::agentMacSteuernAktiv, true);
    // The tool factory below refers to this object, so no run may be started once it is gone.
    FakeEinfueger einfueger;
    p.plattform.insert("ui_tippen", [&einfueger](const Werkzeugumfeld& u) {
        return SystemWerkzeuge::uiTippen(u.bestaetige, einfueger);
    });
    // The harmless start "ls" and a line break come before the filler, so the text is 700,003
    // characters long.
    p.u.sender->antworte(SkriptChatSender::aufrufe({SkriptChatSender::aufruf(
        "t", "ui_tippen", {{"text", "ls\n" + QString(700 * 1000, u'x')}})}));
    p.u.sender->antworte(SkriptChatSender::aufrufe(
        {SkriptChatSender::aufruf("a", "antworte", {{"text", "Ging nicht."}})}));
    const auto aus = p.laufe("tipp das");
    EXPECT_EQ(aus.art, Aktionsausgang::Art::fertig);
    EXPECT_TRUE(p.fragen.isEmpty());
    EXPECT_TRUE(einfueger.ereignisse.isEmpty());
    ASSERT_EQ(p.anfragen().size(), 2u);
    // The last message of the second request is the tool's result, the place where the model
    // learns why nothing was typed.
    EXPECT_TRUE(p.nutzer(1).contains("Rückfrage an den Nutzer wäre zu groß"))
        << p.nutzer(1).toStdString();
    // The fixture would have answered no, and that would have produced the refusal text. Its
    // absence shows the question was dropped before anyone could decline it.
    EXPECT_FALSE(p.nutzer(1).contains(abgelehntText));
}
