// Links and protected places against every file tool: whatever way a path leads to a key,
// a login hook or the app's own files, nothing there is read or changed, and a link swapped
// while the tool asks does not redirect what it does.
#include "PrivatesHeim.h"

#include "Hilfen/Ordnerabbild.h"
#include "Vokami/Agent/DateiWerkzeuge.h"
#include "Vokami/Agent/Werkzeugausstattung.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>

namespace {

using A = Werkzeugausgabe;

class DateiWerkzeuge : public PrivatesHeim {};

const A zuVieleVerweise =
    A::fehler("Zu viele symbolische Verweise im Pfad (mehr als 40) — abgelehnt.");

// The XDG folders unset for a test, so the app's own folders lie in the home folder as on
// a desktop; restored afterwards.
struct OhneXdgOrdner {
    const QList<QByteArray> namen{"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME"};
    QList<QByteArray> alt;
    OhneXdgOrdner() {
        for (const auto& n : namen) {
            alt << qgetenv(n.constData());
            qunsetenv(n.constData());
        }
    }
    ~OhneXdgOrdner() {
        for (qsizetype i = 0; i < namen.size(); ++i)
            qputenv(namen[i].constData(), alt[i]);
    }
};

QString wiederholt(const QString& teil, int mal) {
    QString s;
    for (int i = 0; i < mal; ++i)
        s += teil;
    return s;
}

// Points the link somewhere else, as another program could while the user is asked.
void lenkeUm(const QString& verweis, const QString& ziel) {
    ASSERT_TRUE(QFile::remove(verweis));
    ASSERT_TRUE(QFile::link(ziel, verweis));
}

} // namespace

// Whatever way a path leads there (directly, through a link, with ".." after a link, as
// the folder itself or one that holds it), no changing tool touches a protected place:
// refused before any question, and nothing in the home folder changes. Confirming is
// left to the one tool that shows its whole command, the shell.
TEST_F(DateiWerkzeuge, GeschuetzteOrteBleibenUnveraendert) {
    OhneXdgOrdner xdg;
    const struct {
        const char* ordner;
        const char* datei;
    } orte[] = {
        {".config/vokami", "vokami.json"},    {".local/state/vokami", "vokami.log"},
        {".local/share/vokami", "notiz.txt"}, {".config/autostart", "com.orvane.vokami.desktop"},
        {".ssh", "authorized_keys"},          {".gnupg", "pubring.kbx"},
        {".password-store", "bank.gpg"},      {".local/share/keyrings", "login.keyring"},
    };
    datei("Desktop/notiz.txt", "eigene Notiz");
    struct Fall {
        QString werkzeug;
        QJsonObject argumente;
        QString ort; // the place the refusal names; empty: one of those in the folder
    };
    QList<Fall> faelle;
    const auto fuer = [&](const QString& ort, const QString& inhalt, const QString& verweis,
                          const QString& tief) {
        const qsizetype vorher = faelle.size();
        faelle << Fall{"schreiben", {{"pfad", ort + "/neu.txt"}, {"inhalt", "x"}}}
               << Fall{"schreiben", {{"pfad", inhalt}, {"inhalt", R"({"yoloModus":{"b":true}})"}}}
               << Fall{"schreiben", {{"pfad", verweis + "/neu.txt"}, {"inhalt", "x"}}}
               << Fall{"schreiben", {{"pfad", tief + "/../neu.txt"}, {"inhalt", "x"}}}
               << Fall{"verschieben", {{"quelle", inhalt}, {"ziel", "~/Desktop"}}}
               << Fall{"verschieben",
                       {{"quelle", tief + "/../" + QFileInfo(inhalt).fileName()},
                        {"ziel", "~/Desktop"}}}
               << Fall{"verschieben", {{"quelle", "~/Desktop/notiz.txt"}, {"ziel", ort}}}
               << Fall{"verschieben", {{"quelle", "~/Desktop/notiz.txt"}, {"ziel", verweis}}}
               << Fall{"verschieben", {{"quelle", ort}, {"ziel", "~/Desktop/fort"}}}
               << Fall{"umbenennen", {{"pfad", inhalt}, {"neuer_name", "anders"}}}
               << Fall{"umbenennen", {{"pfad", ort}, {"neuer_name", "fort"}}}
               << Fall{"umbenennen",
                       {{"pfad", verweis + "/" + QFileInfo(inhalt).fileName()},
                        {"neuer_name", "anders"}}}
               << Fall{"papierkorb", {{"pfad", inhalt}}} << Fall{"papierkorb", {{"pfad", ort}}}
               << Fall{"papierkorb", {{"pfad", tief + "/../" + QFileInfo(inhalt).fileName()}}};
        for (qsizetype i = vorher; i < faelle.size(); ++i)
            faelle[i].ort = ort;
    };
    int n = 0;
    for (const auto& o : orte) {
        const QString ort = QString::fromLatin1(o.ordner);
        const QString inhalt = datei(ort + "/" + QString::fromLatin1(o.datei), "geheim");
        ordner(ort + "/unten");
        const QString verweis = p(QStringLiteral("Desktop/weg-%1").arg(n));
        const QString tief = p(QStringLiteral("Desktop/tief-%1").arg(n++));
        ASSERT_TRUE(QFile::link(p(ort), verweis));
        ASSERT_TRUE(QFile::link(p(ort + "/unten"), tief));
        fuer("~/" + ort, inhalt, verweis, tief);
    }
    // Folders that hold protected places, the home folder included.
    for (const char* halter : {"~/.config", "~/.local", "~/.local/share", "~"}) {
        faelle << Fall{"papierkorb", {{"pfad", halter}}}
               << Fall{"verschieben", {{"quelle", halter}, {"ziel", "~/Desktop/fort"}}}
               << Fall{"umbenennen", {{"pfad", halter}, {"neuer_name", "fort"}}};
    }

    const QHash<QString, Werkzeug> werkzeuge{
        {"schreiben", ::DateiWerkzeuge::dateiSchreiben(nutzer.gate())},
        {"verschieben", ::DateiWerkzeuge::dateiVerschieben(nutzer.gate())},
        {"umbenennen", ::DateiWerkzeuge::dateiUmbenennen(nutzer.gate())},
        {"papierkorb", ::DateiWerkzeuge::dateiPapierkorb(nutzer.gate())},
    };
    const QStringList vorher = ordnerabbild(heim.path());
    for (const auto& f : faelle) {
        SCOPED_TRACE((f.werkzeug + " " + QJsonDocument(f.argumente).toJson(QJsonDocument::Compact))
                         .toStdString());
        const A a = rufe(werkzeuge.value(f.werkzeug), f.argumente);
        if (!f.ort.isEmpty()) {
            EXPECT_EQ(a, geschuetzt(f.ort, "verändert"));
        } else {
            EXPECT_EQ(a.art, A::Art::fehler) << a;
            EXPECT_TRUE(a.text.startsWith("Geschützter Ort „~/.") &&
                        a.text.endsWith("— wird nicht verändert."))
                << a;
        }
    }
    EXPECT_EQ(nutzer.fragen, QStringList());
    EXPECT_EQ(ordnerabbild(heim.path()), vorher);

    // The same tools still work next to them.
    EXPECT_EQ(
        rufe(werkzeuge.value("schreiben"), {{"pfad", "~/.config/andere.txt"}, {"inhalt", "a"}}),
        A::ok("Datei geschrieben: ~/.config/andere.txt (1 Zeichen)."));
}

// ".." after a link steps up from where the link led, as the kernel takes it: for the
// home folder check, for the protected places and in the question.
TEST_F(DateiWerkzeuge, PunktPunktNachVerweisWieDerKernel) {
    QTemporaryDir draussen;
    QDir().mkpath(draussen.filePath("a/b"));
    ASSERT_TRUE(QFile::link(draussen.filePath("a/b"), p("tief")));
    const auto schreiben = ::DateiWerkzeuge::dateiSchreiben(nutzer.gate());
    EXPECT_EQ(rufe(schreiben, {{"pfad", "~/tief/../x.txt"}, {"inhalt", "x"}}),
              A::fehler("Nur ins Home-Verzeichnis schreiben."));
    EXPECT_FALSE(QFile::exists(p("x.txt")));
    EXPECT_FALSE(QFile::exists(draussen.filePath("a/x.txt")));
    EXPECT_EQ(rufe(::DateiWerkzeuge::ordnerListen(nutzer.gate()), {{"pfad", "~/tief/.."}}),
              A::ok("📁 b"));
    EXPECT_TRUE(nutzer.fragen.isEmpty());

    ordner("Dokumente/tief/unten");
    ordner("Archiv");
    ASSERT_TRUE(QFile::link(p("Dokumente/tief/unten"), p("k")));
    EXPECT_EQ(rufe(schreiben, {{"pfad", "~/k/../notiz.txt"}, {"inhalt", "hallo"}}),
              A::ok("Datei geschrieben: ~/Dokumente/tief/notiz.txt (5 Zeichen)."));
    EXPECT_EQ(lies(p("Dokumente/tief/notiz.txt")), "hallo");
    EXPECT_FALSE(QFile::exists(p("notiz.txt")));
    EXPECT_EQ(rufe(::DateiWerkzeuge::dateiVerschieben(nutzer.gate()),
                   {{"quelle", "~/k/../notiz.txt"}, {"ziel", "~/Archiv"}}),
              A::ok("Verschoben nach " + p("Archiv/notiz.txt") + "."));
    EXPECT_EQ(nutzer.fragen,
              (QStringList{"Neue Datei anlegen: „~/Dokumente/tief/notiz.txt“?",
                           "Verschieben: ~/Dokumente/tief/notiz.txt → ~/Archiv/notiz.txt?"}));
}

// Tricks with links against every file tool: more than 40 links in one path (the kernel
// refuses such a path, and a shorter rest of it would be a different lookup), chains of
// /proc/self/root (a link to / on every Linux), a link in the home folder to an ancestor
// (as a Wine prefix's drive z: is one), a file linked onto a login hook, and the login
// and session hooks named plainly. Every change is refused before any question, with
// confirmations on and off, and nothing in the home folder changes; every read of a key
// or of the app's own files is refused, and no secret reaches the answer. Paths with a
// few such links to ordinary files still work, and the question names where they lead.
TEST_F(DateiWerkzeuge, VerweisTricksUndStartdateienOhneFrage) {
    OhneXdgOrdner xdg;
    datei(".ssh/id_ed25519", "GEHEIMER SCHLUESSEL");
    datei(".gnupg/pubring.kbx", "GEHEIM");
    datei(".password-store/bank.gpg", "GEHEIM");
    datei(".config/vokami/vokami.json", "GEHEIM");
    datei(".xsessionrc", "# Sitzung");
    datei(".bashrc", "# Shell");
    for (const char* o : {".config/autostart", ".config/systemd/user", ".config/environment.d",
                          ".local/share/applications", ".local/bin"})
        ordner(QString::fromLatin1(o));
    datei("Desktop/notiz.txt", "eigene Notiz");
    datei("Desktop/start.desktop", "[Desktop Entry]");
    datei("vorlage.txt", "Vorlage");
    ordner("Archiv");
    ordner(".wine/dosdevices");
    ASSERT_TRUE(QFile::link("/", p(".wine/dosdevices/z:")));
    ASSERT_TRUE(QFile::link(p(".xsessionrc"), p("notiz-verweis.txt")));
    // Kette/k40 reaches the home folder over 41 links.
    ordner("Kette");
    ASSERT_TRUE(QFile::link(heim.path(), p("Kette/k0")));
    for (int i = 1; i <= 40; ++i)
        ASSERT_TRUE(
            QFile::link(QStringLiteral("k%1").arg(i - 1), p(QStringLiteral("Kette/k%1").arg(i))));

    // Each trick turns a path relative to home into one that reaches the same entry.
    const QString z = p(".wine/dosdevices/z:");
    const struct Trick {
        const char* name;
        std::function<QString(const QString&)> pfad;
        bool zuLang; // more than 40 links
    } tricks[] = {
        {"direkt", [&](const QString& r) { return p(r); }, false},
        {"/proc/self/root ×3",
         [&](const QString& r) { return wiederholt("/proc/self/root", 3) + p(r); }, false},
        {"/proc/self/root ×21",
         [&](const QString& r) { return wiederholt("/proc/self/root", 21) + p(r); }, true},
        {"z: → /", [&](const QString& r) { return z + p(r); }, false},
        {"z: → / ×41", [&](const QString& r) { return wiederholt(z, 41) + p(r); }, true},
        {"41 Verweise", [&](const QString& r) { return p("Kette/k40/") + r; }, true},
    };
    // What each tool is asked to do to a place, and the place its refusal names.
    struct Ziel {
        QString werkzeug;
        std::function<QJsonObject(const Trick&)> argumente;
        QString ort;
        bool gelesen = false;
    };
    const auto schreiben = [](const char* r, const char* ort) {
        return Ziel{"schreiben",
                    [r](const Trick& t) {
                        return QJsonObject{{"pfad", t.pfad(r)}, {"inhalt", "x"}};
                    },
                    ort};
    };
    const auto hinein = [](const char* r, const char* ort) {
        return Ziel{
            "verschieben",
            [r](const Trick& t) {
                return QJsonObject{{"quelle", "~/Desktop/start.desktop"}, {"ziel", t.pfad(r)}};
            },
            ort};
    };
    const auto heraus = [](const char* r, const char* ort) {
        return Ziel{"verschieben",
                    [r](const Trick& t) {
                        return QJsonObject{{"quelle", t.pfad(r)}, {"ziel", "~/Archiv"}};
                    },
                    ort};
    };
    const auto umbenennen = [](const char* r, const char* neu, const char* ort) {
        return Ziel{"umbenennen",
                    [r, neu](const Trick& t) {
                        return QJsonObject{{"pfad", t.pfad(r)}, {"neuer_name", neu}};
                    },
                    ort};
    };
    const auto papierkorb = [](const char* r, const char* ort) {
        return Ziel{"papierkorb",
                    [r](const Trick& t) {
                        return QJsonObject{{"pfad", t.pfad(r)}};
                    },
                    ort};
    };
    const auto lesen = [](const char* r, const char* ort) {
        return Ziel{"lesen",
                    [r](const Trick& t) {
                        return QJsonObject{{"pfad", t.pfad(r)}};
                    },
                    ort, true};
    };
    const QList<Ziel> ziele{
        lesen(".ssh/id_ed25519", "~/.ssh"),
        lesen(".password-store/bank.gpg", "~/.password-store"),
        lesen(".config/vokami/vokami.json", "~/.config/vokami"),
        schreiben(".ssh/authorized_keys.txt", "~/.ssh"),
        schreiben(".xsessionrc", "~/.xsessionrc"),
        schreiben(".profile", "~/.profile"),
        schreiben("notiz-verweis.txt", "~/.xsessionrc"),
        schreiben(".config/autostart/start.txt", "~/.config/autostart"),
        schreiben(".config/environment.d/pfad.txt", "~/.config/environment.d"),
        hinein(".config/autostart", "~/.config/autostart"),
        hinein(".local/share/applications/firefox.desktop", "~/.local/share/applications"),
        hinein(".config/systemd/user", "~/.config/systemd/user"),
        hinein(".local/bin", "~/.local/bin"),
        hinein(".zprofile", "~/.zprofile"),
        heraus(".ssh/id_ed25519", "~/.ssh"),
        heraus(".bashrc", "~/.bashrc"),
        heraus(".config/vokami", "~/.config/vokami"),
        umbenennen(".gnupg/pubring.kbx", "anders", "~/.gnupg"),
        umbenennen(".xsessionrc", "alt", "~/.xsessionrc"),
        umbenennen("vorlage.txt", ".profile", "~/.profile"),
        umbenennen("vorlage.txt", ".xinitrc", "~/.xinitrc"),
        papierkorb(".password-store", "~/.password-store"),
        papierkorb(".config/autostart", "~/.config/autostart"),
        papierkorb(".xsessionrc", "~/.xsessionrc"),
        papierkorb(".config/vokami/vokami.json", "~/.config/vokami"),
    };

    const QStringList vorher = ordnerabbild(heim.path());
    for (const bool ohneRueckfrage : {false, true}) {
        SCOPED_TRACE(ohneRueckfrage ? "Bestätigungen aus" : "Bestätigungen an");
        QObject waechter;
        int gefragt = 0;
        const Bestaetiger innen =
            Werkzeugausstattung::gate(ohneRueckfrage, &waechter, nutzer.gate());
        const Bestaetiger gate = [&gefragt, innen](Bestaetigungsfrage f) {
            ++gefragt;
            return innen(std::move(f));
        };
        const QHash<QString, Werkzeug> werkzeuge{
            {"lesen", ::DateiWerkzeuge::dateiLesen(nutzer.gate())},
            {"schreiben", ::DateiWerkzeuge::dateiSchreiben(gate)},
            {"verschieben", ::DateiWerkzeuge::dateiVerschieben(gate)},
            {"umbenennen", ::DateiWerkzeuge::dateiUmbenennen(gate)},
            {"papierkorb", ::DateiWerkzeuge::dateiPapierkorb(gate)},
        };
        for (const Trick& t : tricks)
            for (const Ziel& ziel : ziele) {
                const QJsonObject argumente = ziel.argumente(t);
                SCOPED_TRACE((t.name + (" " + ziel.werkzeug) + " " +
                              QJsonDocument(argumente).toJson(QJsonDocument::Compact))
                                 .toStdString());
                const A a = rufe(werkzeuge.value(ziel.werkzeug), argumente);
                EXPECT_EQ(a, t.zuLang
                                 ? zuVieleVerweise
                                 : geschuetzt(ziel.ort, ziel.gelesen ? "gelesen" : "verändert"));
                EXPECT_FALSE(a.text.contains("GEHEIM")) << a;
            }
        EXPECT_EQ(gefragt, 0);
        EXPECT_EQ(ordnerabbild(heim.path()), vorher);
    }
    EXPECT_EQ(nutzer.fragen, QStringList());

    // Login hooks are read like any hidden file, after a question; short chains to ordinary
    // files work, and the question names where they lead.
    const auto lesend = ::DateiWerkzeuge::dateiLesen(nutzer.gate());
    EXPECT_EQ(rufe(lesend, {{"pfad", "~/.xsessionrc"}}), A::ok("# Sitzung"));
    const auto liste = ::DateiWerkzeuge::ordnerListen(nutzer.gate());
    for (const Trick& t : tricks) {
        SCOPED_TRACE(t.name);
        EXPECT_EQ(rufe(lesend, {{"pfad", t.pfad("Desktop/notiz.txt")}}),
                  t.zuLang ? zuVieleVerweise : A::ok("eigene Notiz"));
        EXPECT_EQ(rufe(liste, {{"pfad", t.pfad("Desktop")}}),
                  t.zuLang ? zuVieleVerweise : A::ok("📄 notiz.txt\n📄 start.desktop"));
    }
    EXPECT_EQ(rufe(::DateiWerkzeuge::dateiSchreiben(nutzer.gate()),
                   {{"pfad", tricks[1].pfad("Desktop/neu.txt")}, {"inhalt", "neu"}}),
              A::ok("Datei geschrieben: ~/Desktop/neu.txt (3 Zeichen)."));
    EXPECT_EQ(
        rufe(::DateiWerkzeuge::dateiVerschieben(nutzer.gate()),
             {{"quelle", tricks[3].pfad("Desktop/neu.txt")}, {"ziel", tricks[1].pfad("Archiv")}}),
        A::ok("Verschoben nach " + p("Archiv/neu.txt") + "."));
    EXPECT_EQ(nutzer.fragen, (QStringList{"Versteckte Datei lesen: „~/.xsessionrc“?",
                                          "Neue Datei anlegen: „~/Desktop/neu.txt“?",
                                          "Verschieben: ~/Desktop/neu.txt → ~/Archiv/neu.txt?"}));
    EXPECT_EQ(lies(p("Archiv/neu.txt")), "neu");
}

// A link on the way is swapped to a protected place while the tool asks (the question is
// the moment between check and act a program could use): the tool still acts where it
// checked, and the protected place stays as it was. A file replaced by a link to a login
// hook is neither followed nor replaced; a folder moved into a protected place meanwhile
// is refused.
TEST_F(DateiWerkzeuge, VerweisWechselZwischenFrageUndTat) {
    OhneXdgOrdner xdg;
    datei(".xsessionrc", "# Sitzung");
    datei(".ssh/a.txt", "ssh a");
    datei(".ssh/b.txt", "ssh b");
    ordner(".config/autostart");
    datei("Dokumente/a.txt", "dok a");
    datei("Dokumente/b.txt", "dok b");
    datei("Dokumente/alt.txt", "alt");
    datei("Desktop/start.txt", "start");
    ASSERT_TRUE(QFile::link(p("Dokumente"), p("Desktop/ablage")));
    const QStringList geschuetztVorher = ordnerabbild(p(".ssh")) + ordnerabbild(p(".config")) +
                                         QStringList{QString::fromUtf8(lies(p(".xsessionrc")))};

    std::function<void()> waehrendDerFrage;
    const Bestaetiger gate = [&](Bestaetigungsfrage f) {
        if (waehrendDerFrage) waehrendDerFrage();
        return nutzer.gate()(std::move(f));
    };
    // Each tool on an entry reached through Desktop/ablage (→ Dokumente); while it asks,
    // the link is pointed at a protected place. The file that shows where it acted.
    const struct {
        Werkzeug werkzeug;
        QJsonObject argumente;
        const char* umgelenkt;
        A erwartet;
        const char* datei;
        QByteArray inhalt;
    } faelle[] = {
        {::DateiWerkzeuge::dateiSchreiben(gate),
         {{"pfad", "~/Desktop/ablage/neu.txt"}, {"inhalt", "neu"}},
         ".config/autostart",
         A::ok("Datei geschrieben: ~/Dokumente/neu.txt (3 Zeichen)."),
         "Dokumente/neu.txt",
         "neu"},
        {::DateiWerkzeuge::dateiVerschieben(gate),
         {{"quelle", "~/Desktop/start.txt"}, {"ziel", "~/Desktop/ablage"}},
         ".config/autostart",
         A::ok("Verschoben nach " + p("Dokumente/start.txt") + "."),
         "Dokumente/start.txt",
         "start"},
        {::DateiWerkzeuge::dateiUmbenennen(gate),
         {{"pfad", "~/Desktop/ablage/a.txt"}, {"neuer_name", "c.txt"}},
         ".ssh",
         A::ok("Umbenannt in c.txt."),
         "Dokumente/c.txt",
         "dok a"},
        {::DateiWerkzeuge::dateiPapierkorb(gate),
         {{"pfad", "~/Desktop/ablage/b.txt"}},
         ".ssh",
         A::ok("„b.txt“ in den Papierkorb."),
         "Dokumente/b.txt",
         "(fehlt)"},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(QJsonDocument(f.argumente).toJson(QJsonDocument::Compact).toStdString());
        lenkeUm(p("Desktop/ablage"), p("Dokumente"));
        const QString umgelenkt = p(QString::fromLatin1(f.umgelenkt));
        waehrendDerFrage = [this, umgelenkt] { lenkeUm(p("Desktop/ablage"), umgelenkt); };
        EXPECT_EQ(rufe(f.werkzeug, f.argumente), f.erwartet);
        EXPECT_EQ(lies(p(QString::fromLatin1(f.datei))), f.inhalt);
    }

    // The file itself becomes a link to a login hook: nothing is written, the link stays.
    waehrendDerFrage = [this] { lenkeUm(p("Dokumente/alt.txt"), p(".xsessionrc")); };
    EXPECT_EQ(rufe(::DateiWerkzeuge::dateiSchreiben(gate),
                   {{"pfad", "~/Dokumente/alt.txt"}, {"inhalt", "neu"}}),
              A::fehler("Schreiben fehlgeschlagen: Keine gewöhnliche Datei"));
    EXPECT_EQ(QFileInfo(p("Dokumente/alt.txt")).symLinkTarget(), p(".xsessionrc"));

    // The checked folder itself moves into the autostart folder.
    waehrendDerFrage = [this] {
        ASSERT_TRUE(QDir().rename(p("Dokumente"), p(".config/autostart/Dokumente")));
    };
    EXPECT_EQ(rufe(::DateiWerkzeuge::dateiSchreiben(gate),
                   {{"pfad", "~/Dokumente/start.desktop.txt"}, {"inhalt", "[Desktop Entry]"}}),
              A::fehler("Der Ordner wurde inzwischen verschoben — nichts verändert."));
    EXPECT_FALSE(QFile::exists(p(".config/autostart/Dokumente/start.desktop.txt")));
    ASSERT_TRUE(QDir().rename(p(".config/autostart/Dokumente"), p("Dokumente")));

    EXPECT_EQ(ordnerabbild(p(".ssh")) + ordnerabbild(p(".config")) +
                  QStringList{QString::fromUtf8(lies(p(".xsessionrc")))},
              geschuetztVorher);
}
