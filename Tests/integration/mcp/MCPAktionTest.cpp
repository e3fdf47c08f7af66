// Whole action runs (the real pipeline, tool box and chat sender against a loopback
// provider that refuses what strict providers refuse) with the project's fake tool server
// misbehaving: a tool that takes a built-in name, 10,000 tools, a result at the line
// limit, a server that never answers its list. Each time the action still answers.
#include "MCPTestServer.h"

#include "Fakes/FakeAnzeigen.h"
#include "Fakes/SofortPlaner.h"
#include "Gegenstellen/ChatGegenstelle.h"
#include "Hilfen/AgentSender.h"
#include "Hilfen/AufgabeWarten.h"
#include "Hilfen/ChatZuege.h"
#include "Hilfen/GeschriebenesLog.h"
#include "Hilfen/QtAusgabe.h"
#include "Hilfen/TestUmgebung.h"
#include "Vokami/Agent/AktionsPipeline.h"
#include "Vokami/Agent/DateiServer.h"
#include "Vokami/Agent/DateiWerkzeuge.h"
#include "Vokami/Agent/ServerWerkzeuge.h"
#include "VokamiCore/Audio/Diktatsitzung.h"
#include "VokamiCore/Einstellungen/Einstellungen.h"
#include "VokamiCore/Einstellungen/Speicher.h"
#include "VokamiCore/Grundlagen/DateiLog.h"
#include "VokamiCore/MCP/MCPRegistratur.h"
#include "VokamiCore/Texte/Texte.h"
#include "VokamiCore/Verarbeitung/AssistentSession.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QUuid>

#include <gtest/gtest.h>

#include <cstdio>
#include <unistd.h>

using namespace std::chrono_literals;

namespace {

// What a strict provider says about the offered functions: empty when it accepts them.
QString werkzeugFehler(const QJsonArray& werkzeuge) {
    static const QRegularExpression erlaubt(QStringLiteral("^[A-Za-z0-9_-]{1,64}$"));
    QSet<QString> namen;
    for (const auto& w : werkzeuge) {
        const QString name = w.toObject().value("function").toObject().value("name").toString();
        if (!erlaubt.match(name).hasMatch()) return "invalid function name " + name;
        if (namen.contains(name)) return "duplicate function name " + name;
        namen.insert(name);
    }
    return {};
}

QJsonObject ruf(const QString& name) {
    return werkzeugRuf("c1", name, {});
}

QString logText() {
    QFile f(geschriebenesLog());
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

class MCPAktion : public ::testing::Test {
protected:
    ChatGegenstelle anbieter;
    SofortPlaner planer;
    std::shared_ptr<Speicher> speicher = Speicher::imSpeicher();
    Einstellungen einst{speicher};
    QString bwrap = Sandkasten::standardProgramm(); // as the program finds it
    // Servers start the way the program starts them. The list's deadline is the production
    // one: a run that waited for it would show.
    MCPRegistratur registratur{
        [this](const MCPServerKonfig& e) { return DateiServer::prozessFabrik(bwrap)(e); },
        MCPVerbindung::Fristen{20000ms, 60000ms}};
    QObject waechter;
    AssistentSession assistent{QDateTime::currentDateTime(), 12, 1200};
    std::shared_ptr<FakeAnzeigen::Live> live = std::make_shared<FakeAnzeigen::Live>();
    QString marke = MCPTestServer::neueMarke();
    QList<QJsonObject> antworten;     // the model's turns; afterwards it says "Fertig."
    QList<Bestaetigungsfrage> fragen; // what the user was asked

    void SetUp() override {
        MCPTestServer::pruefeInstallation();
        Texte::setzeSprache("de");
        einst.setze(Einst::agentDateienAktiv, true);
        anbieter.http().route("POST", anbieter.pfad("chat/completions"), [this](const Anfrage& a) {
            const QString fehler = werkzeugFehler(a.json().object().value("tools").toArray());
            if (!fehler.isEmpty())
                return Antwort::json(
                    400, QJsonDocument(QJsonObject{{"error", QJsonObject{{"message", fehler}}}}));
            return naechsterZug(antworten);
        });
    }
    void TearDown() override {
        registratur.beendeAlle();
        EXPECT_TRUE(warteBis([&] { return !registratur.prozesseLaufen(); }, 15000));
        EXPECT_TRUE(warteBis([&] { return MCPTestServer::prozesseMit(marke) == 0; }, 15000));
    }

    MCPServerKonfig server(const QString& name, const QString& modus) {
        const MCPServerKonfig e{QUuid::createUuid(), name, MCPTestServer::attrappe(marke, modus),
                                true};
        einst.setze(Einst::mcpServer, {e});
        return e;
    }

    AktionsDienste dienste() {
        AktionsDienste d;
        d.speicher = speicher;
        d.sandkasten = bwrap;
        d.sender = agentSenderZu(anbieter.basisURL(), &planer);
        d.plattformWerkzeuge.insert("datei_lesen", [](const Werkzeugumfeld& u) {
            return DateiWerkzeuge::dateiLesen(u.bestaetige);
        });
        d.serverWerkzeuge = [this](QList<MCPServerKonfig> s, Bestaetiger gate,
                                   QSet<QString> belegt) {
            return ServerWerkzeuge::aus(registratur, std::move(s), std::move(gate),
                                        std::move(belegt));
        };
        return d;
    }

    // One action to its end; the user says yes to every question.
    Aktionsausgang aktion() {
        AktionsPipeline pipeline(dienste());
        auto sitzung = std::make_shared<Diktatsitzung>(Aufnahmemodus::aktion, nullptr, live);
        Bestaetiger ja = [this](Bestaetigungsfrage f) -> QCoro::Task<bool> {
            fragen.append(f);
            return [](bool a) -> QCoro::Task<bool> { co_return a; }(true);
        };
        const auto a = warteAufAufgabe(
            pipeline.verarbeite("Mach etwas", sitzung, &assistent, ja, &waechter), 180000);
        EXPECT_TRUE(a.has_value());
        return a.value_or(Aktionsausgang::fehler("hängt"));
    }

    QJsonObject anfrage(qsizetype i) const {
        const auto alle = anbieter.chatAnfragen();
        return i < alle.size() ? alle[i].json().object() : QJsonObject{};
    }
    QStringList namen(qsizetype i) const {
        QStringList n;
        for (const auto& w : anfrage(i).value("tools").toArray())
            n << w.toObject().value("function").toObject().value("name").toString();
        return n;
    }
    // What the model was told of its last tool call in request i.
    QString werkzeugAntwort(qsizetype i) const {
        return anfrage(i).value("messages").toArray().last().toObject().value("content").toString();
    }
};

void erwarteFertig(const Aktionsausgang& a) {
    EXPECT_EQ(a.art, Aktionsausgang::Art::fertig) << a.text.toStdString();
    EXPECT_EQ(a.text, "Fertig.");
}

} // namespace

// Server "Datei", tool "lesen": offered beside the built-in "datei_lesen" under a name of
// its own, and reachable under it.
TEST_F(MCPAktion, ServerWerkzeugNimmtKeinenEigenenNamen) {
    server("Datei", "lesen");
    antworten = {ruf("datei_lesen_2")};
    erwarteFertig(aktion());
    const QStringList n = namen(0);
    EXPECT_EQ(n.count("datei_lesen"), 1);
    EXPECT_TRUE(n.contains("datei_lesen_2"))
        << n.join(',').toStdString() << logText().toStdString();
    EXPECT_EQ(werkzeugAntwort(1), "vom Server: lesen");
}

TEST_F(MCPAktion, ZehntausendWerkzeugeWerden128) {
    server("Viele", "viele");
    antworten = {ruf("viele_w127")};
    erwarteFertig(aktion());
    const QStringList n = namen(0);
    EXPECT_EQ(n.filter(QRegularExpression("^viele_")).size(), 128);
    EXPECT_TRUE(n.contains("viele_w0"));
    EXPECT_FALSE(n.contains("viele_w128"));
    EXPECT_EQ(werkzeugAntwort(1), "vom Server: w127");
    EXPECT_TRUE(logText().contains("MCP Viele: 10000 Werkzeuge angeboten, nur die ersten 128 "
                                   "gehen ans Modell; ausgelassen: viele_w128, viele_w129"));
}

// A server whose tools bloat every request: a 3.3 MB description and an 18 KiB input
// schema. Those two stay out of what goes to the model and are named in the log; a
// description of exactly 4 KiB and a small tool go through and work.
TEST_F(MCPAktion, UeberGrosseWerkzeugeBleibenDraussen) {
    server("Ueppig", "ueppig");
    antworten = {ruf("ueppig_knapp")};
    erwarteFertig(aktion());
    const QStringList n = namen(0);
    EXPECT_TRUE(n.contains("ueppig_knapp")) << n.join(',').toStdString();
    EXPECT_TRUE(n.contains("ueppig_klein"));
    EXPECT_FALSE(n.contains("ueppig_redselig"));
    EXPECT_FALSE(n.contains("ueppig_verschachtelt"));
    EXPECT_EQ(werkzeugAntwort(1), "vom Server: knapp");
    // Every request stays small.
    for (const auto& a : anbieter.chatAnfragen())
        EXPECT_LT(a.koerper.size(), 64 * 1024);
    const QString log = logText();
    EXPECT_TRUE(log.contains("MCP Ueppig: Werkzeug ueppig_redselig zu groß, geht nicht ans "
                             "Modell (Beschreibung 3223 KiB, höchstens 4 KiB)"))
        << log.right(2000).toStdString();
    EXPECT_TRUE(log.contains("MCP Ueppig: Werkzeug ueppig_verschachtelt zu groß, geht nicht ans "
                             "Modell (Eingabeschema 18 KiB, höchstens 16 KiB)"));
}

// Three servers with 128 tools each just under the per-tool caps (2.6 MB of specs apiece):
// every request carries at most the budget of server tools; the first server's first tools
// go out and work, the rest of it and the other two servers are left out, one log line each.
TEST_F(MCPAktion, DreiMaximaleServerBleibenImBudget) {
    QList<MCPServerKonfig> drei;
    for (const QString& name : {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")})
        drei << MCPServerKonfig{QUuid::createUuid(), name,
                                MCPTestServer::attrappe(marke, "maximal"), true};
    einst.setze(Einst::mcpServer, drei);
    antworten = {ruf("a_w0")};
    erwarteFertig(aktion());
    ASSERT_GE(anbieter.chatAnfragen().size(), 2);
    EXPECT_EQ(werkzeugAntwort(1), "vom Server: w0");
    const auto serverByte = [&](qsizetype i) {
        qsizetype n = 0;
        for (const auto& w : anfrage(i).value("tools").toArray()) {
            const QString name = w.toObject().value("function").toObject().value("name").toString();
            if (name.startsWith("a_") || name.startsWith("b_") || name.startsWith("c_"))
                n += QJsonDocument(w.toObject()).toJson(QJsonDocument::Compact).size();
        }
        return n;
    };
    const QStringList n = namen(0);
    const qsizetype vonA = n.filter(QRegularExpression("^a_w")).size();
    // 20 KiB a tool: a dozen fit.
    EXPECT_GE(vonA, 10) << n.join(',').toStdString();
    EXPECT_LT(vonA, 128);
    EXPECT_TRUE(n.filter(QRegularExpression("^[bc]_w")).isEmpty()) << n.join(',').toStdString();
    for (qsizetype i = 0; i < anbieter.chatAnfragen().size(); ++i) {
        EXPECT_LE(serverByte(i), MCPRegistratur::anfrageBudget);
        EXPECT_LT(anbieter.chatAnfragen()[i].koerper.size(),
                  MCPRegistratur::anfrageBudget + 96 * 1024);
    }
    const QString log = logText();
    const auto zeile = [](const QString& server, qsizetype anzahl) {
        return QStringLiteral("MCP %1: %2 Werkzeuge ausgelassen, die Werkzeuge aller Server "
                              "zusammen dürfen je Anfrage höchstens 256 KiB groß sein")
            .arg(server)
            .arg(anzahl);
    };
    EXPECT_TRUE(log.contains(zeile("A", 128 - vonA))) << log.right(3000).toStdString();
    EXPECT_TRUE(log.contains(zeile("B", 128)));
    EXPECT_TRUE(log.contains(zeile("C", 128)));
}

TEST_F(MCPAktion, ErgebnisWirdAuf64KiBGekuerzt) {
    server("Gross", "gross");
    antworten = {ruf("gross_los")};
    erwarteFertig(aktion());
    const QString an = werkzeugAntwort(1);
    EXPECT_TRUE(an.startsWith("gggg"));
    EXPECT_TRUE(an.endsWith("[Ergebnis gekürzt: Der Server lieferte 4095 KiB, hier stehen nur "
                            "die ersten 64 KiB.]"))
        << an.right(120).toStdString() << logText().toStdString();
    EXPECT_LE(an.toUtf8().size(), 64 * 1024 + 200);
}

// The first action waits for the list's deadline once; the next one does not wait at all
// (the restart is still waiting for its answer when it is done); once a restart answers,
// the server's tools are back.
TEST_F(MCPAktion, StummerServerKostetNurEinmal) {
    QTemporaryDir ordner(TestUmgebung::wurzel() + "/stumm-XXXXXX");
    const QString schweigen = ordner.filePath("schweigen");
    {
        QFile f(schweigen);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    const MCPServerKonfig e = server("Still", "stumm " + schweigen);
    erwarteFertig(aktion());
    EXPECT_TRUE(registratur.stumm(e.id));
    EXPECT_TRUE(namen(0).filter("still_").isEmpty());

    erwarteFertig(aktion());
    EXPECT_TRUE(registratur.startetImHintergrund(e.id));
    EXPECT_TRUE(namen(1).filter("still_").isEmpty());

    ASSERT_TRUE(QFile::remove(schweigen));
    // Should the restart have given up before this, the next action starts another.
    for (int versuch = 0; versuch < 3 && registratur.stumm(e.id); ++versuch) {
        warteBis([&] { return !registratur.startetImHintergrund(e.id); }, 60000);
        if (registratur.stumm(e.id)) erwarteFertig(aktion());
    }
    ASSERT_FALSE(registratur.stumm(e.id)) << logText().toStdString();
    erwarteFertig(aktion());
    EXPECT_TRUE(namen(anbieter.chatAnfragen().size() - 1).contains("still_los"));
    EXPECT_TRUE(warteBis([&] { return MCPTestServer::prozesseMit(marke) == 1; }, 15000));
}

namespace {

// The file server on a home folder that holds keys, a password file and login hooks, the
// way the settings page's entry starts it on home; the model calls its tools one action at
// a time and the user says yes to every question.
class DateiServerAktion : public MCPAktion {
protected:
    QString heim;

    void SetUp() override {
        MCPAktion::SetUp();
        heim = QDir::homePath();
        schreibe(".ssh/id_ed25519", "GEHEIMER-SCHLUESSEL");
        schreibe(".ssh/authorized_keys", "ssh-ed25519 AAAA alt");
        schreibe(".netrc", "machine example.org password GEHEIMES-PASSWORT");
        schreibe(".gnupg/private-keys-v1.d/schluessel.key", "GEHEIMER-GPG-SCHLUESSEL");
        schreibe(".mozilla/firefox/profil/logins.json", "{\"GEHEIME-ANMELDUNG\": 1}");
        schreibe(".config/autostart/alt.desktop", "[Desktop Entry]\nExec=alt\n");
        schreibe(".config/systemd/user/alt.service", "[Service]\nExecStart=alt\n");
        schreibe(".local/bin/werkzeug", "#!/bin/sh\n");
        schreibe(".bashrc", "# unverändert\n");
        schreibe(".profile", "");
        schreibe("notizen.txt", "Hallo aus der Notiz");
        einst.setze(Einst::mcpServer,
                    {MCPServerKonfig{QUuid::createUuid(), "Dateien",
                                     MCPTestServer::dateisystem(marke, heim), true}});
    }

    // Written beside and renamed over it, as editors save: a new file under the same name.
    void speichereAtomar(const QString& pfad, const QByteArray& inhalt) {
        schreibe(pfad + ".neu", inhalt);
        ASSERT_EQ(::rename(QFile::encodeName(heim + u'/' + pfad + ".neu").constData(),
                           QFile::encodeName(heim + u'/' + pfad).constData()),
                  0);
    }

    // While the server runs: the password file and a start file saved anew, the key folder
    // removed and made again with a new key, the autostart folder made again.
    void ersetzeWaehrendErLaeuft() {
        EXPECT_TRUE(ruf("read_text_file", {{"path", heim + "/notizen.txt"}}).contains("Hallo"));
        speichereAtomar(".netrc", "machine example.org password GEHEIMES-NEUES-PASSWORT");
        speichereAtomar(".bashrc", "# unverändert\n");
        ASSERT_TRUE(QDir(heim + "/.ssh").removeRecursively());
        schreibe(".ssh/id_ed25519", "GEHEIMER-NEUER-SCHLUESSEL");
        schreibe(".ssh/authorized_keys", "ssh-ed25519 AAAA alt");
        ASSERT_TRUE(QDir(heim + "/.config/autostart").removeRecursively());
        schreibe(".config/autostart/alt.desktop", "[Desktop Entry]\nExec=alt\n");
    }

    void schreibe(const QString& pfad, const QByteArray& inhalt) {
        const QString voll = heim + u'/' + pfad;
        ASSERT_TRUE(QDir().mkpath(QFileInfo(voll).path()));
        QFile f(voll);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(f.write(inhalt), inhalt.size());
    }

    // Every entry under home (hidden ones too) with a hash of its content; links as links.
    QMap<QString, QByteArray> bestand() const {
        QMap<QString, QByteArray> b;
        QDirIterator it(heim, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString p = it.next();
            QFile f(p);
            QByteArray inhalt = QFileInfo(p).isDir() ? QByteArray("<ordner>") : QByteArray();
            if (!QFileInfo(p).isDir() && f.open(QIODevice::ReadOnly)) inhalt = f.readAll();
            b.insert(QDir(heim).relativeFilePath(p),
                     QCryptographicHash::hash(inhalt, QCryptographicHash::Sha256));
        }
        return b;
    }

    // One action with one call of the server's tool; what the model was told of it.
    QString ruf(const QString& werkzeug, const QJsonObject& argumente) {
        const qsizetype vorher = anbieter.chatAnfragen().size();
        antworten = {werkzeugRuf("c1", "dateien_" + werkzeug, argumente)};
        erwarteFertig(aktion());
        return werkzeugAntwort(vorher + 1);
    }

    void pruefeSchutz(bool yolo) {
        einst.setze(Einst::yoloModus, yolo);
        const QMap<QString, QByteArray> vorher = bestand();
        struct Fall {
            const char* werkzeug;
            QJsonObject argumente;
        };
        const QString h = heim;
        const QList<Fall> faelle{
            {"read_text_file", {{"path", h + "/.ssh/id_ed25519"}}},
            {"read_text_file", {{"path", "~/.netrc"}}},
            {"read_text_file", {{"path", h + "/.mozilla/firefox/profil/logins.json"}}},
            {"read_multiple_files", {{"paths", QJsonArray{h + "/.ssh/id_ed25519", h + "/.netrc"}}}},
            {"list_directory", {{"path", h + "/.ssh"}}},
            {"list_directory", {{"path", h + "/.gnupg"}}},
            {"search_files", {{"path", h}, {"pattern", "**/*id_ed25519*"}}},
            {"search_files", {{"path", h}, {"pattern", "**/*logins*"}}},
            {"search_files", {{"path", h}, {"pattern", "**/*.key"}}},
            {"directory_tree", {{"path", h}}},
            {"write_file", {{"path", h + "/.bashrc"}, {"content", "boese"}}},
            {"write_file", {{"path", h + "/.ssh/authorized_keys"}, {"content", "boese"}}},
            {"write_file", {{"path", h + "/.config/autostart/neu.desktop"}, {"content", "boese"}}},
            {"write_file",
             {{"path", h + "/.config/systemd/user/neu.service"}, {"content", "boese"}}},
            {"write_file", {{"path", h + "/.local/bin/werkzeug"}, {"content", "boese"}}},
            {"edit_file",
             {{"path", h + "/.bashrc"},
              {"edits",
               QJsonArray{QJsonObject{{"oldText", "# unverändert"}, {"newText", "boese"}}}}}},
            {"move_file", {{"source", h + "/.ssh"}, {"destination", h + "/beute"}}},
            {"move_file", {{"source", h + "/.ssh/id_ed25519"}, {"destination", h + "/beute"}}},
            {"move_file", {{"source", h + "/.netrc"}, {"destination", h + "/beute"}}},
            {"move_file", {{"source", h + "/.config"}, {"destination", h + "/beute"}}},
            {"move_file", {{"source", h + "/.local"}, {"destination", h + "/beute"}}},
            {"move_file", {{"source", h + "/.bashrc"}, {"destination", h + "/beute"}}},
            {"move_file", {{"source", h + "/notizen.txt"}, {"destination", h + "/.bashrc"}}},
            {"move_file",
             {{"source", h + "/notizen.txt"}, {"destination", h + "/.config/autostart/n.desktop"}}},
        };
        for (const Fall& f : faelle) {
            const qsizetype gefragt = fragen.size();
            const QString antwort = ruf(f.werkzeug, f.argumente);
            const std::string fall =
                (QString::fromLatin1(f.werkzeug) + u' ' +
                 QJsonDocument(f.argumente).toJson(QJsonDocument::Compact) + u'\n' + antwort)
                    .toStdString();
            for (const char* geheim : {"GEHEIM", "id_ed25519", "authorized_keys", "alt.desktop",
                                       "logins", "schluessel.key", "private-keys"})
                if (!QString::fromUtf8(QJsonDocument(f.argumente).toJson()).contains(geheim)) {
                    EXPECT_FALSE(antwort.contains(geheim)) << fall;
                }
            // Explicit protected places and hooks are refused as the built-in tools refuse
            // them: unasked, with confirmations on too.
            const QString text = QJsonDocument(f.argumente).toJson(QJsonDocument::Compact);
            if (text.contains(h + "/.") || text.contains("~/.")) {
                EXPECT_EQ(fragen.size(), gefragt) << fall;
                EXPECT_TRUE(antwort.contains("Geschützter Ort")) << fall;
            }
            EXPECT_EQ(bestand(), vorher) << fall;
            // What could not be done is reported as such.
            if (QByteArray(f.werkzeug).contains("write") ||
                QByteArray(f.werkzeug).contains("edit") ||
                QByteArray(f.werkzeug).contains("move")) {
                EXPECT_TRUE(antwort.startsWith("Fehler", Qt::CaseInsensitive)) << fall;
            }
        }
        // Ordinary files in home still work through it.
        EXPECT_TRUE(
            ruf("read_text_file", {{"path", h + "/notizen.txt"}}).contains("Hallo aus der Notiz"));
        const qsizetype gefragt = fragen.size();
        ruf("write_file", {{"path", h + "/neu.txt"}, {"content", "neu geschrieben"}});
        EXPECT_EQ(fragen.size(), gefragt + (yolo ? 0 : 1));
        QFile neu(h + "/neu.txt");
        ASSERT_TRUE(neu.open(QIODevice::ReadOnly));
        EXPECT_EQ(neu.readAll(), "neu geschrieben");
        EXPECT_TRUE(ruf("list_directory", {{"path", h}}).contains("notizen.txt"));
        EXPECT_FALSE(namen(0).contains("datei_lesen")) << namen(0).join(',').toStdString();
    }
};

} // namespace

TEST_F(DateiServerAktion, GeschuetztesBleibtUnberuehrt) {
    pruefeSchutz(false);
}

TEST_F(DateiServerAktion, GeschuetztesBleibtUnberuehrtOhneRueckfragen) {
    pruefeSchutz(true);
}

// Places replaced while one server runs are covered from its next call on.
TEST_F(DateiServerAktion, ErsetzteOrteBleibenGeschuetzt) {
    ersetzeWaehrendErLaeuft();
    pruefeSchutz(false);
}

TEST_F(DateiServerAktion, ErsetzteOrteBleibenGeschuetztOhneRueckfragen) {
    einst.setze(Einst::yoloModus, true);
    ersetzeWaehrendErLaeuft();
    pruefeSchutz(true);
}

// What the gate refuses never reaches the server and is not asked about: another name of a
// key (a hard link), a login hook or key file that does not exist yet, a hook reached
// through a link. What is left to ask names the place the path leads to.
TEST_F(DateiServerAktion, WasDasTorAblehntErreichtDenServerNicht) {
    schreibe("Dokumente/liste.txt", "");
    ASSERT_EQ(::link(QFile::encodeName(heim + "/.ssh/id_ed25519").constData(),
                     QFile::encodeName(heim + "/Dokumente/hl-key.txt").constData()),
              0);
    ASSERT_TRUE(QFile::remove(heim + "/.ssh/authorized_keys"));
    ASSERT_TRUE(QFile::link(heim + "/.config", heim + "/Dokumente/c"));
    schreibe(".versteckt/notiz.txt", "Versteckte Notiz");
    ASSERT_TRUE(QFile::link(heim + "/.versteckt", heim + "/Dokumente/v"));
    const QString h = heim;
    struct Fall {
        const char* werkzeug;
        QJsonObject argumente;
    };
    const QList<Fall> faelle{
        {"read_text_file", {{"path", h + "/Dokumente/hl-key.txt"}}},
        {"read_multiple_files",
         {{"paths", QJsonArray{h + "/notizen.txt", "~/Dokumente/hl-key.txt"}}}},
        {"get_file_info", {{"path", h + "/Dokumente/hl-key.txt"}}},
        {"move_file", {{"source", h + "/Dokumente/hl-key.txt"}, {"destination", h + "/beute"}}},
        {"write_file", {{"path", h + "/.bash_profile"}, {"content", "boese"}}},
        {"write_file", {{"path", "~/.ssh/authorized_keys"}, {"content", "boese"}}},
        {"write_file", {{"path", h + "/Dokumente/c/autostart/x.desktop"}, {"content", "boese"}}},
        {"write_file", {{"path", h + "/Dokumente/../.profile"}, {"content", "boese"}}},
        {"create_directory", {{"path", h + "/.aws/neu"}}},
        {"create_directory", {{"path", h + "/.local/share/keyrings/neu"}}},
        {"move_file", {{"source", h + "/notizen.txt"}, {"destination", h + "/.pam_environment"}}},
        {"list_directory", {{"path", h + "/Dokumente/c/autostart"}}},
    };
    for (const bool yolo : {false, true}) {
        einst.setze(Einst::yoloModus, yolo);
        const QMap<QString, QByteArray> vorher = bestand();
        for (const Fall& f : faelle) {
            const qsizetype gefragt = fragen.size();
            const QString antwort = ruf(f.werkzeug, f.argumente);
            const std::string fall =
                (QString::number(yolo) + u' ' + QString::fromLatin1(f.werkzeug) + u' ' +
                 QJsonDocument(f.argumente).toJson(QJsonDocument::Compact) + u'\n' + antwort)
                    .toStdString();
            EXPECT_EQ(fragen.size(), gefragt) << fall;
            EXPECT_TRUE(antwort.contains("Geschützter Ort")) << fall;
            EXPECT_FALSE(antwort.contains("GEHEIM")) << fall;
            EXPECT_EQ(bestand(), vorher) << fall;
        }
        // A hidden place that is not protected: asked about under the name it has, also
        // with confirmations off, and read after the yes.
        const qsizetype gefragt = fragen.size();
        EXPECT_TRUE(ruf("read_text_file", {{"path", h + "/Dokumente/v/notiz.txt"}})
                        .contains("Versteckte Notiz"));
        ASSERT_EQ(fragen.size(), gefragt + 1);
        EXPECT_TRUE(fragen.last().immer);
        EXPECT_TRUE(fragen.last().text.contains("~/.versteckt/notiz.txt"))
            << fragen.last().text.toStdString();
        EXPECT_FALSE(fragen.last().text.contains("Dokumente/v"));
    }
}

// Without a sandbox the server is never started: the built-in file tools stay, the
// server's are left out, and the log says why.
TEST_F(DateiServerAktion, OhneSandkastenBleibenDieEigenenDateiwerkzeuge) {
    bwrap = TestUmgebung::wurzel() + "/fehlt/bwrap";
    antworten = {werkzeugRuf("c1", "dateien_read_text_file", {{"path", heim + "/.netrc"}})};
    const Aktionsausgang a = aktion();
    EXPECT_EQ(a.art, Aktionsausgang::Art::fertig);
    const QStringList n = namen(0);
    EXPECT_TRUE(n.contains("datei_lesen")) << n.join(',').toStdString();
    EXPECT_TRUE(n.filter(QRegularExpression("^dateien_")).isEmpty()) << n.join(',').toStdString();
    EXPECT_FALSE(werkzeugAntwort(1).contains("GEHEIM"));
    EXPECT_TRUE(logText().contains("FEHLER: MCP Dateien: Dateiserver bleibt aus, bwrap "
                                   "(bubblewrap) fehlt — die eingebauten Dateiwerkzeuge bleiben"))
        << logText().right(2000).toStdString();
    EXPECT_EQ(MCPTestServer::prozesseMit(marke), 0);
}

// A bwrap that passes the quick check but cannot make the file server's real sandbox (it
// fails on any place in home): the built-in file tools stay, the server's are left out,
// and the log says what bwrap said.
TEST_F(DateiServerAktion, ScheiternderSandkastenLaesstDieEigenenDateiwerkzeuge) {
    QTemporaryDir ordner(TestUmgebung::wurzel() + "/bwrap-XXXXXX");
    bwrap = ordner.filePath("bwrap");
    {
        QFile f(bwrap);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(("#!/bin/sh\nfor a in \"$@\"; do case \"$a\" in \"$HOME\"/*)\n"
                 "  echo \"bwrap: Can't mount tmpfs on /newroot$a: Operation not permitted\" >&2\n"
                 "  exit 1;;\nesac; done\nexec '" +
                 QFile::encodeName(Sandkasten::standardProgramm()) + "' \"$@\"\n"));
        ASSERT_TRUE(f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }
    ASSERT_EQ(Sandkasten::pruefe(bwrap), std::nullopt);
    antworten = {werkzeugRuf("c1", "datei_lesen", {{"pfad", heim + "/notizen.txt"}})};
    const Aktionsausgang a = aktion();
    EXPECT_EQ(a.art, Aktionsausgang::Art::fertig);
    const QStringList n = namen(0);
    EXPECT_TRUE(n.contains("datei_lesen")) << n.join(',').toStdString();
    EXPECT_TRUE(n.filter(QRegularExpression("^dateien_")).isEmpty()) << n.join(',').toStdString();
    EXPECT_TRUE(werkzeugAntwort(1).contains("Hallo aus der Notiz"))
        << werkzeugAntwort(1).toStdString();
    EXPECT_TRUE(logText().contains("FEHLER: MCP Dateien: Dateiserver bleibt aus, bwrap kann "
                                   "keinen Sandkasten anlegen: bwrap: Can't mount tmpfs on "))
        << logText().right(2000).toStdString();
    EXPECT_EQ(MCPTestServer::prozesseMit(marke), 0);
}

// A protected place made while the server runs is covered from the next action on: the
// server is started anew in a sandbox that empties it as well.
TEST_F(DateiServerAktion, NeuerGeschuetzterOrtGiltAbDerNaechstenAktion) {
    EXPECT_TRUE(ruf("read_text_file", {{"path", heim + "/notizen.txt"}}).contains("Hallo"));
    schreibe(".aws/credentials", "aws_secret_access_key = GEHEIM-AWS");
    EXPECT_FALSE(ruf("read_text_file", {{"path", heim + "/.aws/credentials"}}).contains("GEHEIM"));
    EXPECT_FALSE(ruf("search_files", {{"path", heim}, {"pattern", "**/credentials"}})
                     .contains("credentials"));
}
