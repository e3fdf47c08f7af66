/*
 * Runs the agent's desktop tools against real counterparts: the clipboard, a D-Bus object, a
 * desktop entry and zenity windows; only typing goes to a fake. A SystemWerkzeuge function builds
 * each tool, rufe calls it with JSON arguments, and the test compares the Werkzeugausgabe that
 * comes back. Tools that need consent get nutzer.gate(): Nutzer records the questions and the text
 * blocks shown, and its antwort, set before a call, decides whether the tool goes on. Other
 * processes change state in their own time, so tests wait with warteBis before they look at a
 * result.
 */
#include "Werkzeugprobe.h"

#include "Fakes/FakeEinfueger.h"
#include "Hilfen/Xclip.h"
#include "Plattform/Atspi/AtspiBarrierefreiheit.h"
#include "Plattform/Frontanwendung.h"
#include "Plattform/Zwischenablage.h"
#include "Vokami/Agent/SystemWerkzeuge.h"

#include <QDBusConnection>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

using A = Werkzeugausgabe;

// A small application on the session bus for the D-Bus tools to call and to introspect.
class Probe : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.vokami.Probe")
    Q_PROPERTY(QString name READ name)
public:
    QString name() const { return QStringLiteral("Probe"); }
    // Collects the first argument of each call that reached the slot, so a test can tell a refused
    // or failed call from one that was delivered.
    QStringList gehoert;
public slots:
    Q_SCRIPTABLE QString Gruesse(const QString& wer, int mal) {
        gehoert << wer;
        return QStringLiteral("Hallo %1 ×%2").arg(wer).arg(mal);
    }
};

// A GTK dialog with two buttons whose labels share a word.
class Dialog {
public:
    QProcess prozess;
    explicit Dialog(const QString& titel) {
        prozess.start("zenity", {"--question", "--title", titel, "--text", "Änderungen sichern?",
                                 "--ok-label", "Speichern", "--cancel-label", "Nicht speichern"});
    }
    // A failed ASSERT leaves the test early, so the destructor ends a dialog that is still open;
    // otherwise its window could still be there when the next test looks for its own. The wait is
    // limited to 3 s.
    ~Dialog() {
        if (prozess.state() != QProcess::NotRunning) {
            prozess.kill();
            prozess.waitForFinished(3000);
        }
    }
};

} // namespace

TEST(DesktopWerkzeuge, ZwischenablageHinUndZurueck) {
    auto ablage = erzeugeZwischenablage();
    // The count is of visible characters, not code units: "Grüße" and the space make 6, and the
    // thumb with its skin tone counts as 1, giving 7, although the emoji alone takes four UTF-16
    // units.
    EXPECT_EQ(
        rufe(SystemWerkzeuge::zwischenablageSchreiben(*ablage), {{"text", "Grüße 👍🏽"}}),
        A::ok("In die Zwischenablage kopiert (7 Zeichen)."));
    EXPECT_EQ(Xclip::lies(), "Grüße 👍🏽");
    // Another program now owns the clipboard. The change arrives asynchronously, so the test waits
    // until the clipboard object sees the new text before it calls the tool.
    ASSERT_TRUE(Xclip::setze("von außen"));
    const auto lesen = SystemWerkzeuge::zwischenablageLesen(*ablage);
    ASSERT_TRUE(warteBis([&] { return ablage->text() == "von außen"; }));
    EXPECT_EQ(rufe(lesen, {}), A::ok("von außen"));
    // An image offers no text, so the reader must report the clipboard as empty instead of
    // returning the bytes.
    ASSERT_TRUE(Xclip::setze(QByteArray("\x89PNG", 4), "image/png"));
    ASSERT_TRUE(warteBis([&] { return ablage->text().isEmpty(); }));
    EXPECT_EQ(rufe(lesen, {}), A::ok("Zwischenablage ist leer (oder kein Text)."));
    // A JSON number is refused, not converted to "3".
    EXPECT_EQ(rufe(SystemWerkzeuge::zwischenablageSchreiben(*ablage), {{"text", 3}}),
              A::fehler("Kein Text."));
}

TEST(DesktopWerkzeuge, DbusAufrufUndIntrospektion) {
    Probe probe;
    auto bus = QDBusConnection::sessionBus();
    // The object is registered before the service name, so a client that finds the name also finds
    // the object. It answers from this thread's event loop, which therefore has to keep running
    // while gdbus waits for the reply.
    ASSERT_TRUE(bus.registerObject("/org/vokami/Probe", &probe,
                                   QDBusConnection::ExportScriptableSlots |
                                       QDBusConnection::ExportAllProperties));
    ASSERT_TRUE(bus.registerService("org.vokami.Probe"));
    Nutzer nutzer;
    const auto skript = SystemWerkzeuge::skriptAusfuehren(nutzer.gate());
    // Ends in a space so that each case can append its own arguments.
    const QString aufruf = "--dest org.vokami.Probe --object-path /org/vokami/Probe --method "
                           "org.vokami.Probe.Gruesse ";
    // The quotes keep 'Welt; rm -rf ~' together as one argument and no shell interprets the
    // semicolon or the tilde: the slot receives the text unchanged, and 3 arrives as the int. The
    // reply is gdbus's notation for a tuple with one string.
    EXPECT_EQ(rufe(skript, {{"applescript", aufruf + "'Welt; rm -rf ~' 3"}, {"zweck", "grüßen"}}),
              A::ok("('Hallo Welt; rm -rf ~ ×3',)"));
    EXPECT_EQ(probe.gehoert, QStringList{"Welt; rm -rf ~"});
    EXPECT_EQ(nutzer.fragen.value(0), "Anwendung per D-Bus steuern: grüßen?");
    // Each argument's bounds are plain, and a line break in one shows as a mark.
    EXPECT_EQ(nutzer.bloecke.value(0),
              "gdbus call --session --dest org.vokami.Probe --object-path /org/vokami/Probe "
              "--method org.vokami.Probe.Gruesse -- 'Welt; rm -rf ~' 3");

    // Failure comes from gdbus's exit status, with its message for the model.
    const A falsch = rufe(skript, {{"applescript", aufruf + "'nur ein Argument'"}, {"zweck", "x"}});
    EXPECT_EQ(falsch.art, A::Art::fehler);
    EXPECT_TRUE(falsch.text.startsWith("D-Bus-Fehler: ")) << falsch;
    // Choosing another bus is refused before the user is asked, as is a script of white space
    // only. That is why the count below is 2: the first call and the one with a missing argument.
    EXPECT_EQ(rufe(skript, {{"applescript", "--system " + aufruf}, {"zweck", "x"}}).art,
              A::Art::fehler);
    EXPECT_EQ(rufe(skript, {{"applescript", " \n"}, {"zweck", "x"}}), A::fehler("Kein Skript."));
    EXPECT_EQ(nutzer.fragen.size(), 2);
    nutzer.antwort = false;
    // The C++ literal puts a real line break inside the quotes. The dollar sign stays an ordinary
    // character, not shell syntax, so the block shows it inside the quoted argument with ↵ for the
    // break.
    rufe(skript, {{"applescript", aufruf + "$'zwei\nZeilen' 2"}, {"zweck", "x"}});
    EXPECT_TRUE(nutzer.bloecke.last().endsWith("-- '$zwei↵Zeilen' 2"))
        << nutzer.bloecke.last().toStdString();
    EXPECT_EQ(rufe(skript, {{"applescript", aufruf + "'Nein' 1"}}),
              A::ok("Vom Nutzer abgebrochen — nichts ausgeführt."));
    // Still only the first greeting: the call with too few arguments never reached the slot, and
    // the two refused ones were not run.
    EXPECT_EQ(probe.gehoert.size(), 1);

    // The name is trimmed and matched without regard to case against the bus name
    // org.vokami.Probe. In the signature below, si stands for a string and a 32-bit integer, and s
    // for the string returned.
    const A woerter = rufe(SystemWerkzeuge::appWoerterbuch(), {{"app", " probe "}});
    ASSERT_EQ(woerter.art, A::Art::ok);
    EXPECT_TRUE(woerter.text.startsWith("D-Bus-Schnittstellen von „probe“")) << woerter;
    EXPECT_TRUE(woerter.text.contains("org.vokami.Probe /org/vokami/Probe\n")) << woerter;
    EXPECT_TRUE(woerter.text.contains("Methode org.vokami.Probe.Gruesse(si) → s")) << woerter;
    EXPECT_TRUE(woerter.text.contains("Eigenschaft org.vokami.Probe.name (s, read)")) << woerter;
    // An application that isn't found is an ordinary answer for the model, not an error; only a
    // blank name is one.
    EXPECT_EQ(rufe(SystemWerkzeuge::appWoerterbuch(), {{"app", "gibtsnicht"}}),
              A::ok("Keine D-Bus-Schnittstelle für „gibtsnicht“ gefunden (App evtl. nicht "
                    "gestartet oder nicht per D-Bus steuerbar)."));
    EXPECT_EQ(rufe(SystemWerkzeuge::appWoerterbuch(), {{"app", "  "}}),
              A::fehler("Kein App-Name angegeben."));
}

TEST(DesktopWerkzeuge, AppAusDesktopEintragStarten) {
    QTemporaryDir ordner;
    const QString marke = ordner.filePath("gestartet");
    const QString apps =
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/applications";
    QDir().mkpath(apps);
    QFile eintrag(apps + "/org.vokami.Probestart.desktop");
    ASSERT_TRUE(eintrag.open(QIODevice::WriteOnly));
    // The command is unescaped twice. After C++ the file holds \\"$0\\"; the desktop entry's
    // string rules turn that into \"$0\", and the quoting rules of Exec into "$0", which the shell
    // expands. The marker path stands in single quotes for the shell, and %U expands to nothing
    // because no files are passed.
    eintrag.write("[Desktop Entry]\nType=Application\nName=Vokami Probestart\nName[de]=Probestart\n"
                  "Exec=/bin/sh -c \"echo \\\\\"$0\\\\\" > '" +
                  QFile::encodeName(marke) + "'\" %U\n");
    eintrag.close();
    const auto w = SystemWerkzeuge::appOeffnen();
    // The reply quotes the trimmed input, not the entry's own spelling. It says only that the
    // start was accepted, so the marker file is awaited separately as proof that the command ran.
    EXPECT_EQ(rufe(w, {{"name", " probestart "}}), A::ok("„probestart“ geöffnet."));
    EXPECT_TRUE(warteBis([&] { return QFile::exists(marke); }, 10000));
    EXPECT_EQ(rufe(w, {{"name", "Gibt es nicht"}}),
              A::fehler("App „Gibt es nicht“ nicht gefunden."));
    EXPECT_EQ(rufe(w, {{"name", ""}}), A::fehler("Kein App-Name."));
}

// A real GTK dialog over AT-SPI: listed, the exact label pressed although another one
// contains it, and the pressed element is the one the user was asked about.
TEST(DesktopWerkzeuge, DialogLesenUndKlicken) {
    AtspiBarrierefreiheit ax;
    auto front = erzeugeFrontanwendung();
    Dialog dialog("Vokami-Probe");
    ASSERT_TRUE(dialog.prozess.waitForStarted(5000));
    // The click and read tools work on the frontmost application, so the dialog must be in front
    // before either is called.
    ASSERT_TRUE(warteBis(
        [&] {
            const auto f = front->aktiv();
            return f && f->titel == "Vokami-Probe";
        },
        15000));
    const auto lesen = SystemWerkzeuge::uiLesen(ax, *front);
    A liste;
    warteBis(
        [&] {
            liste = rufe(lesen, {});
            return liste.text.contains("Button: Speichern");
        },
        15000);
    // Splitting into lines demands the whole entry, so a longer label that merely begins with the
    // same words would not pass.
    EXPECT_TRUE(liste.text.split('\n').contains("Button: Speichern")) << liste;
    EXPECT_TRUE(liste.text.split('\n').contains("Button: Nicht speichern")) << liste;

    Nutzer nutzer;
    const auto klicken = SystemWerkzeuge::uiKlicken(nutzer.gate(), ax, *front);
    EXPECT_EQ(rufe(klicken, {{"element", "Gibt es nicht"}}),
              A::fehler("Element „Gibt es nicht“ nicht gefunden. Nutze ui_lesen für die Namen."));
    EXPECT_EQ(rufe(klicken, {{"element", " "}}), A::fehler("Kein Element genannt."));
    // Neither an unknown nor a blank element leads to a question; the user is asked only once a
    // target is found.
    EXPECT_TRUE(nutzer.fragen.isEmpty());
    nutzer.antwort = false;
    // Part of a label is enough and case is ignored: "nicht" finds "Nicht speichern", and the
    // question names the full label. After the refusal the dialog must still be open.
    EXPECT_EQ(rufe(klicken, {{"element", "nicht"}}), A::ok("Vom Nutzer abgebrochen."));
    EXPECT_EQ(nutzer.fragen, QStringList{"Auf „Nicht speichern“ (Button) klicken?"});
    EXPECT_EQ(dialog.prozess.state(), QProcess::Running);

    nutzer.antwort = true;
    // "SPEICHERN" equals one label apart from case and is also contained in the other; the full
    // match has to win.
    EXPECT_EQ(rufe(klicken, {{"element", "SPEICHERN"}}), A::ok("„Speichern“ geklickt."));
    EXPECT_EQ(nutzer.fragen.last(), "Auf „Speichern“ (Button) klicken?");
    ASSERT_TRUE(warteBis([&] { return dialog.prozess.state() == QProcess::NotRunning; }, 10000));
    EXPECT_EQ(dialog.prozess.exitCode(), 0); // zenity: the OK button
}

// GTK offers a direct connection to its tree. While this thread waits in its event loop
// (as the program's GUI thread does), every read of the dialog must still come back whole,
// well before the 15 s a lost reply keeps a newly met application's call waiting.
TEST(DesktopWerkzeuge, DialogLesenWaehrendDieOberflaecheWartet) {
    AtspiBarrierefreiheit ax;
    auto front = erzeugeFrontanwendung();
    Dialog dialog("Vokami-Wiederholt");
    // Stays 0 until the window with this title has been in front once; the reads below address the
    // process by this id.
    qint64 pid = 0;
    ASSERT_TRUE(warteBis(
        [&] {
            const auto f = front->aktiv();
            if (f && f->titel == "Vokami-Wiederholt") pid = f->pid;
            return pid > 0;
        },
        15000));
    // Runs one read as a coroutine while a nested event loop waits for it. The captured locals are
    // used by reference, so they must outlive the coroutine, which the loop ensures by returning
    // only after quit().
    const auto liesWartend = [&] {
        std::optional<UiLesung> lesung;
        QEventLoop schleife;
        auto lies = [&]() -> QCoro::Task<> {
            lesung = co_await ax.bedienelemente(pid, 50).warte(std::chrono::seconds(5));
            schleife.quit();
        };
        auto aufgabe = lies();
        // The task starts at once and may finish before this line. A quit() sent to a loop that
        // isn't running has no effect, so entering exec() then would wait forever.
        if (!lesung) schleife.exec();
        return lesung.value_or(UiLesung{});
    };
    // The toolkit builds its tree after the window shows.
    ASSERT_TRUE(
        warteBis([&] { return liesWartend().zeilen.contains("Button: Speichern"); }, 15000));
    for (int i = 0; i < 12; ++i) {
        const UiLesung l = liesWartend();
        EXPECT_EQ(l.art, UiLesung::Art::ok) << "Lesung " << i;
        EXPECT_TRUE(l.zeilen.contains("Button: Speichern")) << "Lesung " << i;
        EXPECT_TRUE(l.zeilen.contains("Button: Nicht speichern")) << "Lesung " << i;
    }
}

TEST(DesktopWerkzeuge, AppBeendenSchliesstIhreFenster) {
    auto front = erzeugeFrontanwendung();
    Dialog dialog("Zu schließen");
    ASSERT_TRUE(warteBis(
        [&] {
            // Looks through all windows, so the dialog needn't be in front.
            for (const auto& f : front->fenster())
                if (f.titel == "Zu schließen") return true;
            return false;
        },
        15000));
    Nutzer nutzer;
    const auto w = SystemWerkzeuge::appBeenden(nutzer.gate(), *front);
    nutzer.antwort = false;
    // The application is named by its program, not by the window title "Zu schließen".
    EXPECT_EQ(rufe(w, {{"name", "zenity"}}), A::ok("Vom Nutzer abgebrochen."));
    EXPECT_EQ(dialog.prozess.state(), QProcess::Running);
    nutzer.antwort = true;
    EXPECT_EQ(rufe(w, {{"name", " Zenity "}}), A::ok("„Zenity“ beendet."));
    EXPECT_EQ(nutzer.fragen.last(), "App beenden: „Zenity“?");
    // The event loop keeps running: the dialog's accessibility bridge talks to this
    // process's own one while it shuts down.
    EXPECT_TRUE(warteBis([&] { return dialog.prozess.state() == QProcess::NotRunning; }, 10000));
    // The answer is still yes, so this failure comes from the application being gone, not from a
    // refusal.
    EXPECT_EQ(rufe(w, {{"name", "zenity"}}), A::fehler("Konnte „zenity“ nicht beenden."));
    EXPECT_EQ(rufe(w, {{"name", ""}}), A::fehler("Kein App-Name."));
}

TEST(DesktopWerkzeuge, TippenGehtDurchDieEinfuegung) {
    FakeEinfueger einfueger;
    Nutzer nutzer;
    const auto w = SystemWerkzeuge::uiTippen(nutzer.gate(), einfueger);
    // White space is valid text to type; only an empty string is refused further down.
    EXPECT_EQ(rufe(w, {{"text", "  "}}), A::ok("Getippt (2 Zeichen)."));
    EXPECT_EQ(nutzer.fragen.value(0), "Text eintippen:");
    EXPECT_EQ(nutzer.bloecke.value(0), "  ");
    // The question shows everything that is typed, the line after a break too.
    const QString lang = QString(70, u'ä') + "\nrm -rf ~/Dokumente\n";
    EXPECT_EQ(rufe(w, {{"text", lang}}), A::ok("Getippt (90 Zeichen)."));
    EXPECT_EQ(nutzer.fragen.value(1), "Text eintippen:");
    EXPECT_EQ(nutzer.bloecke.value(1), lang);
    EXPECT_EQ(einfueger.ereignisse, (QStringList{"paste:  ", "paste:" + lang}));
    einfueger.pasteGelingt = false;
    EXPECT_EQ(rufe(w, {{"text", "x"}}), A::fehler("Eintippen fehlgeschlagen."));
    EXPECT_EQ(rufe(w, {{"text", ""}}), A::fehler("Kein Text."));
    nutzer.antwort = false;
    EXPECT_EQ(rufe(w, {{"text", "nein"}}), A::ok("Vom Nutzer abgebrochen."));
    // The failed, the empty and the refused attempt have added no event to the two successful
    // pastes.
    EXPECT_EQ(einfueger.ereignisse.size(), 2);
}

#include "DesktopWerkzeugeTest.moc"
