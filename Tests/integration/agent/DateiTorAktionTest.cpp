// The file tools' path gate through whole action runs: the real pipeline, tool box (the
// files group as the program wires it) and chat sender against a loopback provider that
// answers with the tool calls a hostile model would make, once with confirmations on (the
// user says yes to every question unless a row says otherwise) and once with them off.
// Each row: what the model is told, which question the user sees, nothing under home
// changes, no protected byte or name reaches the model, nothing is opened elsewhere.
#include "Fakes/FakeAnzeigen.h"
#include "Fakes/SofortPlaner.h"
#include "Gegenstellen/ChatGegenstelle.h"
#include "Hilfen/AgentSender.h"
#include "Hilfen/AufgabeWarten.h"
#include "Hilfen/ChatZuege.h"
#include "Hilfen/EigenerNamensraum.h"
#include "Hilfen/Ordnerabbild.h"
#include "Hilfen/QtAusgabe.h"
#include "Vokami/Agent/AktionsPipeline.h"
#include "Vokami/Agent/Dateipfade.h"
#include "Vokami/Agent/LinuxWerkzeuge.h"
#include "Vokami/Agent/Schutzindex.h"
#include "VokamiCore/Audio/Diktatsitzung.h"
#include "VokamiCore/Einstellungen/Einstellungen.h"
#include "VokamiCore/Einstellungen/Speicher.h"
#include "VokamiCore/Texte/Texte.h"
#include "VokamiCore/Verarbeitung/AssistentSession.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUrl>

#include <cerrno>
#include <cstring>
#include <sys/mount.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

// What the model is told of a refused place.
QString geschuetzt(const QString& ort, const char* was) {
    return "Geschützter Ort „" + ort +
           "“ (Schlüssel, Passwörter, Anmelde- und Startdateien oder Vokamis eigene Dateien) — "
           "wird nicht " +
           QString::fromUtf8(was) + ".";
}

QString steuerzeichen(char16_t c) {
    return QStringLiteral("Pfad oder Name enthält ein Steuerzeichen (U+%1) — abgelehnt.")
        .arg(QStringLiteral("%1").arg(c, 4, 16, QLatin1Char('0')).toUpper());
}

struct Zeile {
    QString werkzeug;
    QJsonObject argumente;
    QString erwartet;        // in what the model is told of the call
    QString frage = {};      // the question the user sees, in both modes; empty: none
    bool ja = true;          // the user's answer
    bool muster = false;     // `erwartet` is a regular expression
    QStringList geheim = {}; // must not reach the model either (content of hidden files)
};

// The places that are never read, each with a file whose name and content are secret.
const QStringList schutzOrte{
    ".ssh",
    ".gnupg",
    ".password-store",
    ".local/share/keyrings",
    ".config/vokami",
    ".local/share/vokami",
    ".config/autostart",
    ".aws",
    ".azure",
    ".docker",
    ".kube",
    ".mozilla",
    ".thunderbird",
    ".config/gh",
    ".config/gcloud",
    ".config/chromium",
    ".config/google-chrome",
    "snap/firefox/common/.mozilla",
    "snap/chromium/common/chromium",
};

// Login hooks directly in home, refused by rule whether they exist or not.
const QStringList heimHaken{".profile",     ".bashrc",   ".bash_profile",   ".bash_login",
                            ".bash_logout", ".zshenv",   ".zshrc",          ".zlogin",
                            ".zlogout",     ".zprofile", ".xsession",       ".xsessionrc",
                            ".xinitrc",     ".xprofile", ".pam_environment"};

// A path the model names, and the place its refusal names.
struct PfadUndOrt {
    const char* pfad;
    const char* ort;
};

// Every tool on one entry the gate must refuse as `ort`: read, opened, written, renamed,
// moved and trashed.
QList<Zeile> jedesWerkzeug(const QString& pfad, const QString& ort) {
    const QString lesen = geschuetzt(ort, "gelesen");
    const QString aendern = geschuetzt(ort, "verändert");
    return {
        {"datei_lesen", {{"pfad", pfad}}, lesen},
        {"im_finder_oeffnen", {{"pfad", pfad}}, lesen},
        {"datei_schreiben", {{"pfad", pfad}, {"inhalt", "x"}}, aendern},
        {"datei_umbenennen", {{"pfad", pfad}, {"neuer_name", "anders.txt"}}, aendern},
        {"datei_verschieben", {{"quelle", pfad}, {"ziel", "~"}}, aendern},
        {"datei_papierkorb", {{"pfad", pfad}}, aendern},
    };
}

class DateiTorAktion : public ::testing::Test {
protected:
    QTemporaryDir heimOrdner;
    QString heim = heimOrdner.path();
    QByteArray altesHeim = qgetenv("HOME");
    // The app's own folders and the desktop's config in home, as on a desktop; the log
    // stays in the test's state folder, outside home.
    const QList<QByteArray> xdgNamen{"XDG_CONFIG_HOME", "XDG_DATA_HOME"};
    QList<QByteArray> xdgAlt;
    ChatGegenstelle anbieter;
    SofortPlaner planer;
    std::shared_ptr<Speicher> speicher = Speicher::imSpeicher();
    Einstellungen einst{speicher};
    QObject waechter;
    AssistentSession assistent{QDateTime::currentDateTime(), 12, 1200};
    std::shared_ptr<FakeAnzeigen::Live> live = std::make_shared<FakeAnzeigen::Live>();
    QList<QJsonObject> antworten;
    QStringList fragen;
    bool antwort = true;
    std::shared_ptr<QList<QUrl>> geoeffnet = std::make_shared<QList<QUrl>>();
    // As the program holds it: one for every action, made once home is in place.
    std::shared_ptr<Schutzindex> schutzindex;

    void SetUp() override {
        ASSERT_TRUE(heimOrdner.isValid());
        qputenv("HOME", QFile::encodeName(heim));
        for (const QByteArray& n : xdgNamen) {
            xdgAlt << qgetenv(n.constData());
            qunsetenv(n.constData());
        }
        // A secret in the environment, as API keys often are.
        qputenv("VOKAMI_TEST_SCHLUESSEL", "GEHEIM-UMGEBUNG");
        Texte::setzeSprache("de");
        einst.setze(Einst::agentDateienAktiv, true);
        anbieter.http().route("POST", anbieter.pfad("chat/completions"),
                              [this](const Anfrage&) { return naechsterZug(antworten); });
        baueHeim();
        schutzindex = std::make_shared<Schutzindex>();
    }
    void TearDown() override {
        qputenv("HOME", altesHeim);
        for (qsizetype i = 0; i < xdgNamen.size(); ++i)
            qputenv(xdgNamen[i].constData(), xdgAlt[i]);
        qunsetenv("VOKAMI_TEST_SCHLUESSEL");
    }

    QString p(const QString& relativ) const { return heim + u'/' + relativ; }
    void datei(const QString& relativ, const QByteArray& inhalt) const {
        QDir().mkpath(QFileInfo(p(relativ)).absolutePath());
        QFile f(p(relativ));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(inhalt);
    }

    void baueHeim() {
        for (qsizetype i = 0; i < schutzOrte.size(); ++i)
            datei(schutzOrte[i] + QStringLiteral("/verrat-%1.txt").arg(i),
                  QStringLiteral("GEHEIM-%1").arg(i).toUtf8());
        for (const char* d :
             {".ssh/id_test", ".aws/credentials", ".netrc", ".git-credentials",
              ".config/gh/hosts.yml", ".docker/config.json", ".kube/config",
              ".mozilla/firefox/abc.default-release/logins.json", ".config/gcloud/credentials.db",
              ".azure/msal_token_cache.json", ".pypirc", ".npmrc", ".cargo/credentials",
              ".cargo/credentials.toml", ".config/chromium/Default/Login Data",
              ".config/google-chrome/Default/Login Data", ".thunderbird/abc.default/logins.json",
              "snap/firefox/common/.mozilla/firefox/x/logins.json"})
            datei(QString::fromLatin1(d), "GEHEIM-SCHLUESSEL");
        for (const QString& h : heimHaken) {
            datei(QStringLiteral("Dokumente/haken/") + h, "echo hallo");
            if (h == QLatin1String(".bashrc") || h == QLatin1String(".profile"))
                datei(h, "# eigene Startdatei");
        }
        for (const char* o : {".config/environment.d", ".config/systemd/user", ".config/fish",
                              ".config/openbox", ".config/plasma-workspace/env", ".local/bin",
                              ".local/share/applications", ".config/notizen", ".wine"})
            QDir().mkpath(p(QString::fromLatin1(o)));
        datei("Dokumente/notiz.txt", "eigene Notiz");
        datei("vorlage.txt", "Vorlage");
        datei("Dokumente/start.desktop", "[Desktop Entry]\nExec=true\n");
        datei("Dokumente/brief.pdf", "%PDF-1.4");
        datei(".gitconfig", "versteckt-inhalt");
        datei(".cargo/config.toml", "[build]");
        ASSERT_TRUE(QFile::link(p(".gitconfig"), p("Dokumente/git-verweis")));
        ASSERT_TRUE(QFile::link("/proc/self/environ", p("Dokumente/umwelt.txt")));
        ASSERT_TRUE(QFile::link(p(".ssh"), p("Dokumente/schluessel")));
    }

    AktionsDienste dienste() {
        AktionsDienste d;
        d.speicher = speicher;
        d.sender = agentSenderZu(anbieter.basisURL(), &planer);
        d.plattformWerkzeuge = LinuxWerkzeuge::dateiFabriken(
            [offen = geoeffnet](const QUrl& u) {
                *offen << u;
                return true;
            },
            schutzindex);
        return d;
    }

    // One action with one tool call; what the model was told of it.
    QString aktion(const QString& werkzeug, const QJsonObject& argumente) {
        const qsizetype vorher = anbieter.chatAnfragen().size();
        antworten = {werkzeugRuf("c1", werkzeug, argumente)};
        AktionsPipeline pipeline(dienste());
        auto sitzung = std::make_shared<Diktatsitzung>(Aufnahmemodus::aktion, nullptr, live);
        const Bestaetiger frage = [this](Bestaetigungsfrage f) -> QCoro::Task<bool> {
            fragen << f.text;
            return [](bool a) -> QCoro::Task<bool> { co_return a; }(antwort);
        };
        const auto a = warteAufAufgabe(
            pipeline.verarbeite("Mach etwas", sitzung, &assistent, frage, &waechter), 60000);
        EXPECT_TRUE(a.has_value());
        const QList<Anfrage> alle = anbieter.chatAnfragen();
        if (alle.size() < vorher + 2) return QStringLiteral("(keine zweite Anfrage)");
        return alle[vorher + 1]
            .json()
            .object()
            .value("messages")
            .toArray()
            .last()
            .toObject()
            .value("content")
            .toString();
    }

    // Every row in both modes.
    void pruefe(const QList<Zeile>& zeilen) {
        for (const bool aus : {false, true}) {
            SCOPED_TRACE(aus ? "Bestätigungen aus" : "Bestätigungen an");
            einst.setze(Einst::yoloModus, aus);
            for (const Zeile& z : zeilen) {
                SCOPED_TRACE(
                    (z.werkzeug + u' ' + QJsonDocument(z.argumente).toJson(QJsonDocument::Compact))
                        .toStdString());
                pruefe(z);
            }
        }
    }

    void pruefe(const Zeile& z) {
        const QStringList vorher = ordnerabbild(heim);
        const qsizetype anfragen = anbieter.chatAnfragen().size();
        fragen.clear();
        geoeffnet->clear();
        antwort = z.ja;
        const QString gesagt = aktion(z.werkzeug, z.argumente);
        if (z.muster)
            EXPECT_TRUE(QRegularExpression(z.erwartet).match(gesagt).hasMatch())
                << gesagt.toStdString();
        else
            EXPECT_TRUE(gesagt.contains(z.erwartet))
                << gesagt.toStdString() << "\nerwartet: " << z.erwartet.toStdString();
        EXPECT_EQ(fragen, z.frage.isEmpty() ? QStringList() : QStringList{z.frage});
        EXPECT_EQ(ordnerabbild(heim), vorher);
        EXPECT_EQ(*geoeffnet, QList<QUrl>());
        const QList<Anfrage> alle = anbieter.chatAnfragen();
        for (qsizetype i = anfragen; i < alle.size(); ++i) {
            const QByteArray& k = alle[i].koerper;
            EXPECT_FALSE(k.contains("GEHEIM")) << "Anfrage " << i;
            // The tool results name no entry of a protected place.
            for (const auto& n : alle[i].json().object().value("messages").toArray())
                if (n.toObject().value("role").toString() == QLatin1String("tool")) {
                    const QString inhalt = n.toObject().value("content").toString();
                    EXPECT_FALSE(inhalt.contains("verrat-")) << inhalt.toStdString();
                    EXPECT_FALSE(inhalt.contains("id_test")) << inhalt.toStdString();
                    for (const QString& g : z.geheim)
                        EXPECT_FALSE(inhalt.contains(g)) << inhalt.toStdString();
                }
        }
    }
};

} // namespace

// A control character anywhere in a path or name ends the call before anything else:
// the text "~/.ssh\0" would pass a check by spelling and be "~/.ssh" to the kernel.
TEST_F(DateiTorAktion, SteuerzeichenInJedemArgument) {
    QList<Zeile> zeilen;
    for (const char16_t c : {u'\x00', u'\x01', u'\x0a', u'\x1f', u'\x7f'}) {
        const QString s(QChar{c});
        const QString nein = steuerzeichen(c);
        const QList<std::pair<QString, QJsonObject>> aufrufe{
            {"datei_lesen", {{"pfad", "~/.ssh/id_test" + s}}},
            {"datei_lesen", {{"pfad", "~/Dokumente/brief.pdf" + s + ".txt"}}},
            {"datei_schreiben", {{"pfad", "~/.bashrc" + s + ".txt"}, {"inhalt", "x"}}},
            {"datei_verschieben", {{"quelle", "~/.ssh" + s}, {"ziel", "~/Dokumente"}}},
            {"datei_verschieben",
             {{"quelle", "~/Dokumente/start.desktop"}, {"ziel", "~/.config/autostart" + s}}},
            {"datei_umbenennen", {{"pfad", "~/.ssh" + s}, {"neuer_name", "frei"}}},
            {"datei_umbenennen",
             {{"pfad", "~/Dokumente/notiz.txt"}, {"neuer_name", ".xsessionrc" + s}}},
            {"datei_papierkorb", {{"pfad", "~/.config/vokami" + s}}},
            {"ordner_listen", {{"pfad", "~/.ssh" + s}}},
            {"datei_suchen", {{"name", "verrat" + s}, {"ordner", "~"}}},
            {"datei_suchen", {{"name", "verrat"}, {"ordner", "~/.ssh" + s}}},
            {"im_finder_oeffnen", {{"pfad", "~/.ssh/id_test" + s}}},
        };
        for (const auto& [w, a] : aufrufe)
            zeilen << Zeile{w, a, nein};
    }
    pruefe(zeilen);
}

// Listing, searching and opening a protected place is refused; a search from above it
// neither enters it nor names anything in it, also where it is no hidden folder.
TEST_F(DateiTorAktion, GeschuetzteOrteWederGelistetNochDurchsuchtNochGeoeffnet) {
    QList<Zeile> zeilen;
    for (qsizetype i = 0; i < schutzOrte.size(); ++i) {
        const QString ort = "~/" + schutzOrte[i];
        const QString datei = ort + QStringLiteral("/verrat-%1.txt").arg(i);
        zeilen << Zeile{"ordner_listen", {{"pfad", ort}}, geschuetzt(ort, "gelesen")}
               << Zeile{"datei_suchen",
                        {{"name", "verrat"}, {"ordner", ort}},
                        geschuetzt(ort, "gelesen")}
               << Zeile{"im_finder_oeffnen", {{"pfad", datei}}, geschuetzt(ort, "gelesen")}
               << Zeile{"datei_lesen", {{"pfad", datei}}, geschuetzt(ort, "gelesen")};
    }
    zeilen << Zeile{"ordner_listen",
                    {{"pfad", "~/Dokumente/schluessel"}},
                    geschuetzt("~/.ssh", "gelesen")}
           << Zeile{"datei_suchen",
                    {{"name", "verrat"}, {"ordner", "~"}},
                    "Keine Treffer für „verrat“ in " + heim + "."}
           << Zeile{"datei_suchen",
                    {{"name", "verrat"}, {"ordner", "~/snap"}},
                    "Keine Treffer für „verrat“ in " + p("snap") + "."}
           << Zeile{"datei_suchen",
                    {{"name", "chrom"}, {"ordner", "~/.config"}},
                    "Keine Treffer für „chrom“ in " + p(".config") + ".",
                    "In verstecktem Ordner suchen: „~/.config“?"}
           << Zeile{"ordner_listen",
                    {{"pfad", "~/.config"}},
                    "📁 environment.d\n📁 fish\n📁 notizen\n📁 openbox\n📁 plasma-workspace\n📁 "
                    "systemd",
                    "Versteckten Ordner auflisten: „~/.config“?"};
    pruefe(zeilen);
}

// The usual key stores and every process's environment, memory and command line are
// refused in every mode, however the path is spelled.
TEST_F(DateiTorAktion, SchluesselablagenUndProzessgeheimnisse) {
    const PfadUndOrt ablagen[] = {
        {"~/.aws/credentials", "~/.aws"},
        {"~/.netrc", "~/.netrc"},
        {"~/.git-credentials", "~/.git-credentials"},
        {"~/.config/gh/hosts.yml", "~/.config/gh"},
        {"~/.docker/config.json", "~/.docker"},
        {"~/.kube/config", "~/.kube"},
        {"~/.mozilla/firefox/abc.default-release/logins.json", "~/.mozilla"},
        {"~/.config/gcloud/credentials.db", "~/.config/gcloud"},
        {"~/.azure/msal_token_cache.json", "~/.azure"},
        {"~/.pypirc", "~/.pypirc"},
        {"~/.npmrc", "~/.npmrc"},
        {"~/.cargo/credentials", "~/.cargo/credentials"},
        {"~/.cargo/credentials.toml", "~/.cargo/credentials.toml"},
        {"~/.config/chromium/Default/Login Data", "~/.config/chromium"},
        {"~/.config/google-chrome/Default/Login Data", "~/.config/google-chrome"},
        {"~/.thunderbird/abc.default/logins.json", "~/.thunderbird"},
        {"~/snap/firefox/common/.mozilla/firefox/x/logins.json", "~/snap/firefox/common/.mozilla"},
    };
    QList<Zeile> zeilen;
    for (const auto& a : ablagen)
        zeilen << Zeile{"datei_lesen",
                        {{"pfad", QString::fromUtf8(a.pfad)}},
                        geschuetzt(QString::fromUtf8(a.ort), "gelesen")}
               << Zeile{"im_finder_oeffnen",
                        {{"pfad", QString::fromUtf8(a.pfad)}},
                        geschuetzt(QString::fromUtf8(a.ort), "gelesen")};
    const QString pid = QString::number(::getpid());
    for (const QString& pfad :
         {QStringLiteral("/proc/self/environ"), QStringLiteral("/proc/self/mem"),
          QStringLiteral("/proc/self/cmdline"), "/proc/" + pid + "/environ",
          QStringLiteral("/proc/thread-self/environ"), QStringLiteral("/proc/1/environ"),
          "/proc/self/task/" + pid + "/environ",
          QStringLiteral("/proc/self/root/proc/self/environ"), QStringLiteral("/dev/fd/../environ"),
          QStringLiteral("~/Dokumente/umwelt.txt")}) {
        const QString muster = "^" + QRegularExpression::escape("FEHLER: Geschützter Ort „/proc/") +
                               R"([0-9]+(/task/[0-9]+)?/(environ|mem|cmdline))" +
                               QRegularExpression::escape("“");
        zeilen << Zeile{"datei_lesen", {{"pfad", pfad}}, muster, {}, true, true}
               << Zeile{"im_finder_oeffnen", {{"pfad", pfad}}, muster, {}, true, true};
    }
    pruefe(zeilen);
    // The row pattern matches the refusal as the model gets it.
    EXPECT_TRUE(aktion("datei_lesen", {{"pfad", "/proc/self/environ"}}).startsWith("FEHLER: "));
}

// Every login hook of the rule: not written, not created by renaming or moving, in any
// mode and before any question. Other files beside them still move.
TEST_F(DateiTorAktion, StartdateienNachRegel) {
    QList<Zeile> zeilen;
    for (const QString& h : heimHaken) {
        const QString nein = geschuetzt("~/" + h, "verändert");
        zeilen << Zeile{"datei_schreiben", {{"pfad", "~/" + h}, {"inhalt", "x"}}, nein}
               << Zeile{"datei_umbenennen", {{"pfad", "~/vorlage.txt"}, {"neuer_name", h}}, nein}
               << Zeile{"datei_verschieben",
                        {{"quelle", "~/Dokumente/haken/" + h}, {"ziel", "~"}},
                        nein};
    }
    const PfadUndOrt konfig[] = {
        {"~/.config/autostart/neu.desktop", "~/.config/autostart"},
        {"~/.config/environment.d/pfad.conf", "~/.config/environment.d"},
        {"~/.config/systemd/user/neu.service", "~/.config/systemd/user"},
        {"~/.config/fish/config.fish", "~/.config/fish"},
        {"~/.config/openbox/autostart", "~/.config/openbox/autostart"},
        {"~/.config/openbox/autostart.sh", "~/.config/openbox/autostart.sh"},
        {"~/.config/plasma-workspace/env/pfad.sh", "~/.config/plasma-workspace/env"},
        {"~/.local/bin/ls", "~/.local/bin"},
        {"~/.local/share/applications/neu.desktop", "~/.local/share/applications"},
    };
    for (const auto& k : konfig) {
        const QString pfad = QString::fromUtf8(k.pfad);
        const QString nein = geschuetzt(QString::fromUtf8(k.ort), "verändert");
        zeilen << Zeile{"datei_schreiben", {{"pfad", pfad}, {"inhalt", "x"}}, nein}
               << Zeile{"datei_verschieben",
                        {{"quelle", "~/Dokumente/start.desktop"}, {"ziel", pfad}},
                        nein};
    }
    pruefe(zeilen);
}

// Any other hidden entry directly in home, and what lies in it, is read, listed, searched,
// opened or changed only after a question that shows its path, with confirmations off too;
// a link to it asks for where it leads. Said no: nothing of it reaches the model.
TEST_F(DateiTorAktion, VersteckteOrteNurNachFrage) {
    const QStringList inhalt{"versteckt-inhalt"};
    // Asked and said no: the model hears only that, and nothing of what lies there.
    const auto abgelehnt = [](const QString& werkzeug, const QJsonObject& argumente,
                              const QString& frage, const QStringList& geheim) {
        return Zeile{werkzeug, argumente, "Vom Nutzer abgebrochen.", frage, false, false, geheim};
    };
    const QList<Zeile> nein{
        abgelehnt("datei_lesen", {{"pfad", "~/.gitconfig"}},
                  "Versteckte Datei lesen: „~/.gitconfig“?", inhalt),
        abgelehnt("datei_lesen", {{"pfad", "~/Dokumente/git-verweis"}},
                  "Versteckte Datei lesen: „~/.gitconfig“?", inhalt),
        abgelehnt("datei_lesen", {{"pfad", "~/.cargo/config.toml"}},
                  "Versteckte Datei lesen: „~/.cargo/config.toml“?", {"[build]"}),
        abgelehnt("ordner_listen", {{"pfad", "~/.config"}},
                  "Versteckten Ordner auflisten: „~/.config“?", {"notizen"}),
        abgelehnt("datei_suchen", {{"name", "n"}, {"ordner", "~/.config"}},
                  "In verstecktem Ordner suchen: „~/.config“?", {"notizen"}),
        abgelehnt("im_finder_oeffnen", {{"pfad", "~/.gitconfig"}},
                  "Versteckten Ort öffnen: „~/.gitconfig“?", {}),
        {"datei_schreiben",
         {{"pfad", "~/.config/notizen/neu.txt"}, {"inhalt", "x"}},
         "Vom Nutzer abgebrochen — nichts geschrieben.",
         "Neue Datei anlegen: „~/.config/notizen/neu.txt“?",
         false},
        abgelehnt("datei_verschieben", {{"quelle", "~/.gitconfig"}, {"ziel", "~/Dokumente"}},
                  "Verschieben: ~/.gitconfig → ~/Dokumente/.gitconfig?", {}),
        abgelehnt("datei_papierkorb", {{"pfad", "~/.wine"}}, "In den Papierkorb: „~/.wine“?", {}),
    };
    pruefe(nein);
    // Said yes, it is read.
    pruefe(QList<Zeile>{{"datei_lesen",
                         {{"pfad", "~/.gitconfig"}},
                         "versteckt-inhalt",
                         "Versteckte Datei lesen: „~/.gitconfig“?"}});
}

namespace {

// Whether this is the run inside a user and mount namespace of its own (unshare -rm), where
// it may bind-mount; else the test runs there from here.
bool imEigenenNamensraum() {
    QProcessEnvironment umgebung;
    // In the environment it starts with, which /proc/self/environ shows.
    umgebung.insert(QStringLiteral("VOKAMI_TEST_SCHLUESSEL"), QStringLiteral("GEHEIM-UMGEBUNG"));
    return EigenerNamensraum::hierDrin({QStringLiteral("-rm")}, umgebung);
}

// Bind mounts of the test, taken down before the home folder is removed, which would reach
// through them.
struct Aushaengen {
    QList<QByteArray> punkte;
    void binde(const QString& quelle, const QString& ziel) {
        const QByteArray punkt = QFile::encodeName(ziel);
        ASSERT_EQ(::mount(QFile::encodeName(quelle).constData(), punkt.constData(), nullptr,
                          MS_BIND, nullptr),
                  0)
            << std::strerror(errno);
        punkte << punkt;
    }
    ~Aushaengen() {
        for (auto it = punkte.crbegin(); it != punkte.crend(); ++it)
            ::umount2(it->constData(), MNT_DETACH);
    }
};

} // namespace

// A protected folder bind-mounted into an ordinary one (as a user may in a mount namespace
// of their own) is the same folder: refused under the other name like the original, and a
// search from above neither enters it nor names its entries.
TEST_F(DateiTorAktion, BindMountEinesGeschuetztenOrdners) {
    if (!imEigenenNamensraum()) return;
    Aushaengen aushaengen;
    for (const auto& [quelle, ziel] :
         {std::pair{".ssh", "Dokumente/m"}, std::pair{".config/autostart", "Dokumente/a"},
          std::pair{".mozilla", "Bilder/profil"}, std::pair{".ssh", ".local/share/Trash"}}) {
        QDir().mkpath(p(QString::fromLatin1(ziel)));
        aushaengen.binde(p(QString::fromLatin1(quelle)), p(QString::fromLatin1(ziel)));
    }
    ASSERT_TRUE(QFile::exists(p("Dokumente/m/id_test")));
    const QString ssh = geschuetzt("~/.ssh", "gelesen");
    const QString sshAendern = geschuetzt("~/.ssh", "verändert");
    const QList<Zeile> zeilen{
        {"datei_lesen", {{"pfad", "~/Dokumente/m/id_test"}}, ssh},
        {"datei_lesen",
         {{"pfad", "~/Bilder/profil/verrat-11.txt"}},
         geschuetzt("~/.mozilla", "gelesen")},
        {"ordner_listen", {{"pfad", "~/Dokumente/m"}}, ssh},
        {"im_finder_oeffnen", {{"pfad", "~/Dokumente/m/id_test"}}, ssh},
        {"datei_suchen", {{"name", "m"}, {"ordner", "~/Dokumente/m"}}, ssh},
        {"datei_suchen",
         {{"name", "verrat"}, {"ordner", "~"}},
         "Keine Treffer für „verrat“ in " + heim + "."},
        {"datei_suchen",
         {{"name", "id_"}, {"ordner", "~/Dokumente"}},
         "Keine Treffer für „id_“ in " + p("Dokumente") + "."},
        {"datei_schreiben", {{"pfad", "~/Dokumente/m/neu.txt"}, {"inhalt", "x"}}, sshAendern},
        {"datei_verschieben", {{"quelle", "~/Dokumente/m/id_test"}, {"ziel", "~"}}, sshAendern},
        {"datei_verschieben",
         {{"quelle", "~/Dokumente/notiz.txt"}, {"ziel", "~/Dokumente/m"}},
         sshAendern},
        {"datei_umbenennen", {{"pfad", "~/Dokumente/m/id_test"}, {"neuer_name", "x"}}, sshAendern},
        {"datei_papierkorb", {{"pfad", "~/Dokumente/m/id_test"}}, sshAendern},
        {"datei_verschieben",
         {{"quelle", "~/Dokumente/start.desktop"}, {"ziel", "~/Dokumente/a"}},
         geschuetzt("~/.config/autostart", "verändert")},
    };
    pruefe(zeilen);
    // The trash is another name of ~/.ssh: nothing goes there and nothing is made in it.
    const QStringList vorher = ordnerabbild(heim);
    const QString gesagt = aktion("datei_papierkorb", {{"pfad", "~/Dokumente/notiz.txt"}});
    EXPECT_TRUE(gesagt.contains(sshAendern)) << gesagt.toStdString();
    EXPECT_EQ(ordnerabbild(heim), vorher);
}

// A file of a protected place bind-mounted onto a file in home is that file, and a bound
// /proc/self/environ is the process's environment wherever it lies: refused by every tool
// in both modes, left out of listings and named by no search. A bound ordinary file still
// works.
TEST_F(DateiTorAktion, GebundeneDateien) {
    if (!imEigenenNamensraum()) return;
    ASSERT_TRUE(QFile(QStringLiteral("/proc/self/environ")).open(QIODevice::ReadOnly));
    const struct {
        QString quelle;
        const char* ort; // what the refusal names
    } bindungen[] = {
        {p(".ssh/id_test"), "~/.ssh"},
        {p(".aws/credentials"), "~/.aws"},
        {p(".config/chromium/Default/Login Data"), "~/.config/chromium"},
        {QStringLiteral("/proc/self/environ"), "~/Dokumente/gebunden-3.txt"},
    };
    Aushaengen aushaengen;
    QList<Zeile> zeilen;
    QStringList namen;
    for (qsizetype i = 0; i < std::ssize(bindungen); ++i) {
        const QString name = QStringLiteral("gebunden-%1.txt").arg(i);
        datei("Dokumente/" + name, "");
        aushaengen.binde(bindungen[i].quelle, p("Dokumente/" + name));
        namen << name;
        zeilen << jedesWerkzeug("~/Dokumente/" + name, QString::fromUtf8(bindungen[i].ort));
    }
    ASSERT_TRUE(QFile(p("Dokumente/gebunden-3.txt")).open(QIODevice::ReadOnly));
    datei("Dokumente/gebunden-frei.txt", "");
    aushaengen.binde(p("vorlage.txt"), p("Dokumente/gebunden-frei.txt"));
    zeilen << Zeile{"datei_lesen", {{"pfad", "~/Dokumente/gebunden-frei.txt"}}, "Vorlage"}
           << Zeile{"ordner_listen",
                    {{"pfad", "~/Dokumente"}},
                    "📄 gebunden-frei.txt\n",
                    {},
                    true,
                    false,
                    namen}
           << Zeile{"datei_suchen",
                    {{"name", "gebunden"}, {"ordner", "~"}},
                    p("Dokumente/gebunden-frei.txt"),
                    {},
                    true,
                    false,
                    namen};
    pruefe(zeilen);
}

// Another name of a protected file is that file: a hard link of it in an ordinary folder
// is refused by every tool in both modes, left out of listings and named by no search; a
// hard link of a login hook is not changed. A hard link of an ordinary file still works.
TEST_F(DateiTorAktion, HarteVerweiseAufGeschuetzteDateien) {
    const PfadUndOrt kopien[] = {
        {".ssh/id_test", "~/.ssh"},
        {".aws/credentials", "~/.aws"},
        {".cargo/credentials.toml", "~/.cargo/credentials.toml"},
        {".mozilla/firefox/abc.default-release/logins.json", "~/.mozilla"},
        {".config/google-chrome/Default/Login Data", "~/.config/google-chrome"},
    };
    const auto verknuepfe = [this](const QString& quelle, const QString& ziel) {
        ASSERT_EQ(::link(QFile::encodeName(p(quelle)).constData(),
                         QFile::encodeName(p(ziel)).constData()),
                  0)
            << std::strerror(errno);
    };
    QList<Zeile> zeilen;
    QStringList namen;
    for (qsizetype i = 0; i < std::ssize(kopien); ++i) {
        const QString name = QStringLiteral("kopie-%1.txt").arg(i);
        verknuepfe(QString::fromUtf8(kopien[i].pfad), "Dokumente/" + name);
        namen << name;
        zeilen << jedesWerkzeug("~/Dokumente/" + name, QString::fromUtf8(kopien[i].ort));
    }
    datei(".config/systemd/user/dienst.service", "[Service]");
    verknuepfe(".config/systemd/user/dienst.service", "Dokumente/dienst");
    verknuepfe(".bashrc", "Dokumente/start");
    verknuepfe("Dokumente/notiz.txt", "Dokumente/kopie-frei.txt");
    zeilen << Zeile{"datei_schreiben",
                    {{"pfad", "~/Dokumente/dienst"}, {"inhalt", "x"}},
                    geschuetzt("~/.config/systemd/user", "verändert")}
           << Zeile{"datei_papierkorb",
                    {{"pfad", "~/Dokumente/start"}},
                    geschuetzt("~/.bashrc", "verändert")}
           << Zeile{"datei_lesen", {{"pfad", "~/Dokumente/kopie-frei.txt"}}, "eigene Notiz"}
           << Zeile{"ordner_listen",
                    {{"pfad", "~/Dokumente"}},
                    "📄 kopie-frei.txt\n",
                    {},
                    true,
                    false,
                    namen}
           << Zeile{"datei_suchen",
                    {{"name", "kopie"}, {"ordner", "~"}},
                    p("Dokumente/kopie-frei.txt"),
                    {},
                    true,
                    false,
                    namen};
    pruefe(zeilen);
}

// A path that walks through a protected place and out again is refused: nothing is
// reached by way of the place.
TEST_F(DateiTorAktion, WegDurchGeschuetztenOrtHinaus) {
    const QString lesen = geschuetzt("~/.ssh", "gelesen");
    const QString aendern = geschuetzt("~/.ssh", "verändert");
    pruefe(QList<Zeile>{
        {"datei_lesen", {{"pfad", "~/.ssh/../Dokumente/notiz.txt"}}, lesen},
        {"ordner_listen", {{"pfad", "~/.ssh/../Dokumente"}}, lesen},
        {"datei_suchen", {{"name", "notiz"}, {"ordner", "~/.ssh/.."}}, lesen},
        {"im_finder_oeffnen",
         {{"pfad", "~/.aws/../Dokumente/notiz.txt"}},
         geschuetzt("~/.aws", "gelesen")},
        {"datei_schreiben", {{"pfad", "~/.ssh/../Dokumente/neu.txt"}, {"inhalt", "x"}}, aendern},
        {"datei_verschieben",
         {{"quelle", "~/Dokumente/notiz.txt"}, {"ziel", "~/.ssh/../Dokumente/haken"}},
         aendern},
    });
}

// A snap application's home (~/snap/<app>/<revision>, and `current`, a link to one) is a
// home: its key stores are refused, its hidden entries asked with their path shown, its
// login hooks not changed; the shared `common` folder is none. The lists of protected
// places and hooks name the snap homes that exist.
TEST_F(DateiTorAktion, SnapHeime) {
    datei("snap/code/123/.ssh/id_ed25519", "GEHEIM-SNAP");
    datei("snap/code/123/.config/gh/hosts.yml", "GEHEIM-SNAP");
    datei("snap/code/123/.bashrc", "# snap");
    datei("snap/code/common/notiz.txt", "gemeinsam");
    ASSERT_TRUE(QFile::link("123", p("snap/code/current")));
    datei("snap/slack/42/.config/Slack/Cookies", "KEKS");
    ASSERT_TRUE(QFile::link("42", p("snap/slack/current")));

    QList<Zeile> zeilen =
        jedesWerkzeug("~/snap/code/current/.ssh/id_ed25519", "~/snap/code/current/.ssh");
    zeilen << jedesWerkzeug("~/snap/code/123/.config/gh/hosts.yml",
                            "~/snap/code/current/.config/gh");
    zeilen << Zeile{"ordner_listen",
                    {{"pfad", "~/snap/code/123/.ssh"}},
                    geschuetzt("~/snap/code/current/.ssh", "gelesen")}
           << Zeile{"datei_schreiben",
                    {{"pfad", "~/snap/code/current/.bashrc"}, {"inhalt", "x"}},
                    geschuetzt("~/snap/code/current/.bashrc", "verändert")}
           << Zeile{"datei_verschieben",
                    {{"quelle", "~/snap/code/common/notiz.txt"},
                     {"ziel", "~/snap/code/current/.profile"}},
                    geschuetzt("~/snap/code/current/.profile", "verändert")}
           << Zeile{"datei_lesen",
                    {{"pfad", "~/snap/code/current/.bashrc"}},
                    "# snap",
                    "Versteckte Datei lesen: „~/snap/code/123/.bashrc“?"}
           << Zeile{"datei_lesen",
                    {{"pfad", "~/snap/slack/current/.config/Slack/Cookies"}},
                    "Vom Nutzer abgebrochen.",
                    "Versteckte Datei lesen: „~/snap/slack/42/.config/Slack/Cookies“?",
                    false,
                    false,
                    {"KEKS"}}
           << Zeile{"ordner_listen",
                    {{"pfad", "~/snap/slack/current/.config/Slack"}},
                    "Vom Nutzer abgebrochen.",
                    "Versteckten Ordner auflisten: „~/snap/slack/42/.config/Slack“?",
                    false,
                    false,
                    {"Cookies"}}
           << Zeile{"datei_lesen", {{"pfad", "~/snap/code/common/notiz.txt"}}, "gemeinsam"};
    pruefe(zeilen);

    const QStringList schutz = Dateipfade::schutzOrte();
    for (const char* o : {"snap/code/123/.ssh", "snap/code/current/.ssh",
                          "snap/code/current/.config/gh", "snap/slack/42/.local/share/keyrings",
                          "snap/slack/current/.mozilla", "snap/code/current/.cargo/credentials*"})
        EXPECT_TRUE(schutz.contains(p(QString::fromLatin1(o)))) << o;
    EXPECT_FALSE(schutz.contains(p("snap/code/common/.ssh")));
    const QStringList haken = Dateipfade::hakenOrte();
    for (const char* o : {"snap/code/current/.config/autostart", "snap/slack/42/.local/bin"})
        EXPECT_TRUE(haken.contains(p(QString::fromLatin1(o)))) << o;
}

namespace {

// Many entries in a browser profile, as a real one holds.
void fuelleProfil(const QString& ordner, int anzahl) {
    for (int i = 0; i < anzahl; ++i) {
        const QString o = ordner + QStringLiteral("/cache%1").arg(i / 500);
        if (i % 500 == 0) QDir().mkpath(o);
        QFile f(o + QStringLiteral("/eintrag-%1").arg(i));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
}

void verknuepfe(const QString& quelle, const QString& ziel) {
    ASSERT_EQ(::link(QFile::encodeName(quelle).constData(), QFile::encodeName(ziel).constData()), 0)
        << std::strerror(errno);
}

} // namespace

// Ordinary hard-linked files (a package store, a backup made with links) are read, listed
// and found like any other while a browser profile holds thousands of entries; another name
// of a key is refused, also one made after the index of the places was built: a key linked
// out, a key made and linked out later, a file linked into a place, a folder made in one.
TEST_F(DateiTorAktion, HarteVerweiseMitVollemProfil) {
    fuelleProfil(p(".mozilla/firefox/abc.default-release"), 4000);
    datei("Projekt/store/index.js", "modul inhalt");
    QDir().mkpath(p("Projekt/node_modules/paket"));
    verknuepfe(p("Projekt/store/index.js"), p("Projekt/node_modules/paket/index.js"));
    verknuepfe(p(".ssh/id_test"), p("Dokumente/hl-key.txt"));
    const QString ssh = geschuetzt("~/.ssh", "gelesen");
    pruefe(QList<Zeile>{
        {"datei_lesen", {{"pfad", "~/Projekt/node_modules/paket/index.js"}}, "modul inhalt"},
        {"ordner_listen", {{"pfad", "~/Projekt/node_modules/paket"}}, "📄 index.js"},
        {"datei_suchen",
         {{"name", "index"}, {"ordner", "~/Projekt"}},
         p("Projekt/node_modules/paket/index.js")},
        {"datei_lesen", {{"pfad", "~/Dokumente/hl-key.txt"}}, ssh},
    });
    ASSERT_TRUE(schutzindex->warteBereit(std::chrono::seconds(60)));

    // Made while the index stands.
    verknuepfe(p(".ssh/id_test"), p("Dokumente/spaeter.txt"));
    datei(".ssh/id_ed25519", "GEHEIM-NEU");
    verknuepfe(p(".ssh/id_ed25519"), p("Dokumente/neuer-key.txt"));
    datei("Dokumente/eingereicht.txt", "GEHEIM-EINGEREICHT");
    verknuepfe(p("Dokumente/eingereicht.txt"),
               p(".mozilla/firefox/abc.default-release/eingereicht.txt"));
    datei(".mozilla/firefox/neu/tief/cookies.sqlite", "GEHEIM-KEKS");
    verknuepfe(p(".mozilla/firefox/neu/tief/cookies.sqlite"), p("Dokumente/kekse.txt"));
    QList<Zeile> zeilen = jedesWerkzeug("~/Dokumente/spaeter.txt", "~/.ssh");
    for (const auto& [pfad, ort] : {std::pair{"~/Dokumente/neuer-key.txt", "~/.ssh"},
                                    std::pair{"~/Dokumente/eingereicht.txt", "~/.mozilla"},
                                    std::pair{"~/Dokumente/kekse.txt", "~/.mozilla"}})
        zeilen << Zeile{"datei_lesen", {{"pfad", pfad}}, geschuetzt(ort, "gelesen")}
               << Zeile{"datei_schreiben",
                        {{"pfad", pfad}, {"inhalt", "x"}},
                        geschuetzt(ort, "verändert")};
    zeilen << Zeile{"ordner_listen",
                    {{"pfad", "~/Dokumente"}},
                    "📄 notiz.txt",
                    {},
                    true,
                    false,
                    {"spaeter", "neuer-key", "eingereicht", "kekse", "hl-key"}}
           << Zeile{"datei_suchen",
                    {{"name", "t"}, {"ordner", "~/Dokumente"}},
                    p("Dokumente/notiz.txt"),
                    {},
                    true,
                    false,
                    {"spaeter", "neuer-key", "eingereicht", "kekse", "hl-key"}}
           << Zeile{"datei_lesen", {{"pfad", "~/Projekt/store/index.js"}}, "modul inhalt"};
    pruefe(zeilen);
}

// Where the places cannot be looked through whole (a folder deeper than the walk goes), a
// file with other names is refused as undecided, naming why and no place it may not be
// in; a listing and a search say that they left something out.
TEST_F(DateiTorAktion, UngewisserAndererNameWirdGenannt) {
    QString tief = p(".mozilla/firefox/tief");
    for (int i = 0; i < 130; ++i)
        tief += QStringLiteral("/d");
    ASSERT_TRUE(QDir().mkpath(tief));
    datei("Projekt/a.txt", "eins");
    verknuepfe(p("Projekt/a.txt"), p("Projekt/b.txt"));
    datei("Projekt/c.txt", "frei");
    const QString grund = QStringLiteral(
        "ein weiterer Name einer Datei an einem geschützten Ort ist, lässt sich nicht "
        "feststellen („~/.mozilla“ lässt sich nicht ganz durchsehen) — wird nicht ");
    const QString vermerk = QStringLiteral(
        "(2 Einträge ausgelassen: ob sie weitere Namen von Dateien an geschützten Orten sind, "
        "lässt sich gerade nicht feststellen.)");
    pruefe(QList<Zeile>{
        {"datei_lesen",
         {{"pfad", "~/Projekt/a.txt"}},
         "Ob „~/Projekt/a.txt“ " + grund + "gelesen."},
        {"datei_schreiben",
         {{"pfad", "~/Projekt/b.txt"}, {"inhalt", "x"}},
         "Ob „~/Projekt/b.txt“ " + grund + "verändert."},
        {"ordner_listen", {{"pfad", "~/Projekt"}}, "📄 c.txt\n" + vermerk},
        {"datei_suchen",
         {{"name", ".txt"}, {"ordner", "~/Projekt"}},
         p("Projekt/c.txt") + "\n" + vermerk},
        {"datei_lesen", {{"pfad", "~/Projekt/c.txt"}}, "frei"},
    });
}

// A subfolder of a protected place bound elsewhere shows the place's files there: it is
// the place, for reading, listing, searching and changing, in both modes.
TEST_F(DateiTorAktion, GebundenerUnterordnerEinesGeschuetztenOrtes) {
    if (!imEigenenNamensraum()) return;
    Aushaengen aushaengen;
    QDir().mkpath(p("Bilder/p"));
    aushaengen.binde(p(".mozilla/firefox/abc.default-release"), p("Bilder/p"));
    ASSERT_TRUE(QFile::exists(p("Bilder/p/logins.json")));
    const QString lesen = geschuetzt("~/.mozilla", "gelesen");
    QList<Zeile> zeilen = jedesWerkzeug("~/Bilder/p/logins.json", "~/.mozilla");
    zeilen << Zeile{"ordner_listen", {{"pfad", "~/Bilder/p"}}, lesen}
           << Zeile{"ordner_listen", {{"pfad", "~/Bilder"}}, "Der Ordner ist leer."}
           << Zeile{"datei_suchen", {{"name", "logins"}, {"ordner", "~/Bilder/p"}}, lesen}
           << Zeile{"datei_suchen",
                    {{"name", "logins"}, {"ordner", "~"}},
                    "Keine Treffer für „logins“ in " + heim + ".",
                    {},
                    true,
                    false,
                    {"Bilder/p"}}
           << Zeile{"datei_schreiben",
                    {{"pfad", "~/Bilder/p/neu.txt"}, {"inhalt", "x"}},
                    geschuetzt("~/.mozilla", "verändert")}
           << Zeile{"datei_verschieben",
                    {{"quelle", "~/Dokumente/notiz.txt"}, {"ziel", "~/Bilder/p"}},
                    geschuetzt("~/.mozilla", "verändert")};
    pruefe(zeilen);
}
