/*
 * Carries out the agent's tools for shell commands, D-Bus calls, apps, the clipboard and the
 * controls of the front window. The factories at the end wrap one coroutine each, which reads its
 * JSON arguments, does the work and answers with a Werkzeugausgabe. Shell, D-Bus call, quitting,
 * clicking and typing put a question first and act after a yes; a no comes back as an `ok` result
 * with a text, not as an error. Child processes, introspection and the search for app entries and
 * windows block, so they run on the thread pool and are awaited. The tools hold plain pointers to
 * the services they are given, which must outlive the tools and their running calls.
 */
#include "Vokami/Agent/SystemWerkzeuge.h"

#include "Plattform/Barrierefreiheit.h"
#include "Plattform/Frontanwendung.h"
#include "Plattform/Unix/Anwendungseintrag.h"
#include "Plattform/Zwischenablage.h"
#include "Vokami/Agent/SichtbarerText.h"
#include "Vokami/Agent/Werkzeugbau.h"
#include "Vokami/Fremdzugriff/Einfueger.h"
#include "VokamiCore/Agent/Werkzeuge.h"
#include "VokamiCore/Grundlagen/Leerraum.h"
#include "VokamiCore/Grundlagen/Zeichen.h"
#include "VokamiCore/Texte/Texte.h"

#include <QCoro/QCoroFuture>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QJsonValue>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QThread>
#include <QXmlStreamReader>
#include <QtConcurrent/QtConcurrentRun>

#include <chrono>
#include <deque>

using namespace std::chrono_literals;

namespace SystemWerkzeuge {
namespace {

constexpr int shellFristMs = 60'000;
constexpr int skriptFristMs = 30'000;
constexpr int schliessFristMs = 3000;
constexpr qsizetype shellZeichen = 6000;
// Serves twice: introspection stops taking up new objects once this much is gathered, and the
// finished text is cut to it.
constexpr qsizetype woerterbuchZeichen = 6000;
constexpr qsizetype ablageZeichen = 8000;
constexpr int uiZeilen = 120;
// Per request, not per tool call: a click waits up to this long for the search and again for the
// press, with the question between them outside both.
constexpr auto uiFrist = std::chrono::seconds(60);
// Per message: ListNames and every Introspect call may each take this long.
constexpr int dbusFristMs = 2000;

using Werkzeugbau::baue;
using Werkzeugbau::text;
using Werkzeugbau::zitat;

// The outcome of a command that ran goes back as `ok`, a failed one too: prozessAusgabe puts its
// marker in front when the program did not start, or ended with a nonzero status and no readable
// output. With output, the status is not mentioned and the model gets the output alone.
QCoro::Task<Werkzeugausgabe> shell(Bestaetiger bestaetige, QJsonObject a) {
    // Trimmed before the question, so the string shown and the string handed to the shell are the
    // same.
    const QString befehl = text(a, "befehl").value_or(QString()).trimmed();
    if (befehl.isEmpty()) co_return Werkzeugausgabe::fehler(QStringLiteral("Kein Befehl."));
    auto frage = bestaetige(
        Bestaetigungsfrage(Texte::text(QStringLiteral("bestaetigung.frage.shell")), befehl));
    const bool ja = co_await std::move(frage);
    if (!ja) co_return Werkzeugausgabe::ok(abgelehntText);
    // "Start it in the background" means it: what the command leaves running stays.
    auto lauf = laufe(Programmlauf::anmeldeShell(), {QStringLiteral("-c"), befehl}, shellFristMs,
                      {}, Programmlauf::Zurueckgelassenes::lassen);
    const Programmergebnis e = co_await std::move(lauf);
    const QString aus = prozessAusgabe(e);
    // Empty here means status 0 as well, since prozessAusgabe turns a silent failure into a marked
    // text.
    if (aus.isEmpty()) co_return Werkzeugausgabe::ok(QStringLiteral("Erledigt (keine Ausgabe)."));
    co_return Werkzeugausgabe::ok(Zeichen::erste(aus, shellZeichen));
}

// One argument as the question shows it: quoted where it holds blanks or quotes (so its
// bounds are plain), a line break or control character as a visible mark.
QString anzeigeWort(const QString& wort) {
    // Marks come first, the test after: the marks lie outside the plain ASCII set below, so a word
    // with a line break or hidden character in it is quoted too.
    const QString sichtbar = SichtbarerText::zeile(wort);
    static const QRegularExpression einfach(QStringLiteral("^[A-Za-z0-9_./:=,+@%-]+$"));
    if (einfach.match(sichtbar).hasMatch()) return sichtbar;
    // A quote inside closes the quoting, adds an escaped quote and opens it again: it's becomes
    // 'it'\''s'. An empty word fails the pattern above, which needs one character, and shows as
    // ''.
    return u'\'' + QString(sichtbar).replace(u'\'', QStringLiteral("'\\''")) + u'\'';
}

// The argument is named `applescript`, but its text is read as a gdbus command line. dbusAufruf
// parses it and builds a new argument list; the question shows that list and the same list is run,
// so the model's raw text is never executed as it stands.
QCoro::Task<Werkzeugausgabe> skript(Bestaetiger bestaetige, QJsonObject a) {
    const QString roh = text(a, "applescript").value_or(QString()).trimmed();
    if (roh.isEmpty()) co_return Werkzeugausgabe::fehler(QStringLiteral("Kein Skript."));
    const DbusAufruf aufruf = dbusAufruf(roh);
    // Refused before the question: the user is not asked about a call that could not be made
    // anyway.
    if (!aufruf.fehler.isEmpty()) co_return Werkzeugausgabe::fehler(aufruf.fehler);
    const QString zweck =
        text(a, "zweck").value_or(Texte::text(QStringLiteral("bestaetigung.frage.dbusZweck")));
    // The program name is added for display; the arguments from dbusAufruf start at "call".
    // Quoting by anzeigeWort is for display as well, the process gets the bare words.
    QStringList worte{QStringLiteral("gdbus")};
    for (const QString& w : aufruf.argumente)
        worte << anzeigeWort(w);
    auto frage = bestaetige(Bestaetigungsfrage(
        Texte::text(QStringLiteral("bestaetigung.frage.dbus")).arg(zweck), worte.join(u' ')));
    const bool ja = co_await std::move(frage);
    if (!ja)
        co_return Werkzeugausgabe::ok(
            QStringLiteral("Vom Nutzer abgebrochen — nichts ausgeführt."));
    // Started as a program with an argument list, no shell between, so quotes, `$` or `;` in a
    // value reach gdbus as plain characters.
    auto lauf = laufe(QStringLiteral("gdbus"), aufruf.argumente, skriptFristMs);
    const Programmergebnis e = co_await std::move(lauf);
    const QString aus = ausgabeText(e.ausgabe);
    if (e.erfolgreich())
        co_return Werkzeugausgabe::ok(aus.isEmpty() ? QStringLiteral("Erledigt.") : aus);
    // Most telling reason first: a program that never started has neither output nor a useful
    // status, and after a timeout the output may be partial. The exit code is named when there is
    // no text to show.
    QString grund = !e.gestartet           ? e.startfehler
                    : e.zeitueberschritten ? QStringLiteral("Zeitüberschreitung")
                    : aus.isEmpty()        ? QStringLiteral("Exit %1").arg(e.status)
                                           : aus;
    co_return Werkzeugausgabe::fehler(QStringLiteral("D-Bus-Fehler: ") + grund);
}

// Introspection of one bus name, object by object from "/", breadth first.
void introspektiere(const QDBusConnection& bus, const QString& name, QStringList& zeilen,
                    qsizetype& laenge) {
    // A queue of object paths still to ask. Taking from the front and adding children at the back
    // gives breadth first, so the objects near the root are listed before the limits cut the walk
    // off.
    std::deque<QString> offen{QStringLiteral("/")};
    // Two limits end the walk: 200 objects for this name, and the text length, which is shared by
    // all names through `laenge`. The length is tested before an object, not within it, so one
    // large object can overshoot; the caller cuts the final text.
    for (int besucht = 0; !offen.empty() && besucht < 200 && laenge < woerterbuchZeichen;
         ++besucht) {
        const QString pfad = offen.front();
        offen.pop_front();
        QDBusMessage m = QDBusMessage::createMethodCall(
            name, pfad, QStringLiteral("org.freedesktop.DBus.Introspectable"),
            QStringLiteral("Introspect"));
        const QDBusMessage antwort = bus.call(m, QDBus::Block, dbusFristMs);
        // An object that fails or stays silent is skipped but counts as visited, and its children
        // are not learned. A name that does not answer for "/" therefore costs one wait and ends
        // the loop, as nothing else is queued.
        if (antwort.type() != QDBusMessage::ReplyMessage || antwort.arguments().isEmpty()) continue;
        QXmlStreamReader xml(antwort.arguments().front().toString());
        QString schnittstelle;
        QStringList teile;
        int tiefe = 0;
        QString element, elementName, eingaben, ausgaben, art;
        // Writes the line for the method or property that just ended, for example "  Methode
        // org.x.Y.Open(as) → u" for input type `as` and output type `u`. For a property the
        // brackets hold type and access, as in "(s, read)".
        const auto schliesse = [&] {
            if (element.isEmpty()) return;
            QString zeile = QStringLiteral("  ") + art + u' ' + schnittstelle + u'.' + elementName;
            if (element == QLatin1String("method"))
                zeile += u'(' + eingaben + u')' +
                         (ausgaben.isEmpty() ? QString() : QStringLiteral(" → ") + ausgaben);
            else
                zeile += QStringLiteral(" (") + eingaben + u')';
            teile << zeile;
            // No member is open from here on, so an `arg` that belongs to a signal is not added to
            // the previous method.
            element.clear();
        };
        while (!xml.atEnd()) {
            const auto t = xml.readNext();
            if (t == QXmlStreamReader::StartElement) {
                // Counts nesting: the outer `node` is the object asked about at depth 1, its
                // direct children are at depth 2. Without the count, a node nested deeper would be
                // queued under the wrong parent path.
                ++tiefe;
                const auto attr = xml.attributes();
                const QString n = attr.value(QLatin1String("name")).toString();
                if (xml.name() == QLatin1String("node") && tiefe == 2 && !n.isEmpty()) {
                    // The root already ends in a slash: "/" and "org" give "/org", while "/org"
                    // and "x" need one put between for "/org/x".
                    offen.push_back(pfad == QLatin1String("/") ? pfad + n : pfad + u'/' + n);
                } else if (xml.name() == QLatin1String("interface")) {
                    // The bus's standard interfaces, such as Properties and Introspectable, are
                    // left out by an empty name: the branch below takes members only while a name
                    // is set.
                    schnittstelle =
                        n.startsWith(QLatin1String("org.freedesktop.DBus.")) ? QString() : n;
                } else if (!schnittstelle.isEmpty() && (xml.name() == QLatin1String("method") ||
                                                        xml.name() == QLatin1String("property"))) {
                    // The line can't be written yet, because a method's arguments follow as child
                    // elements; the end tag does it.
                    element = xml.name().toString();
                    elementName = n;
                    eingaben.clear();
                    ausgaben.clear();
                    art = element == QLatin1String("method") ? QStringLiteral("Methode")
                                                             : QStringLiteral("Eigenschaft");
                    if (element == QLatin1String("property"))
                        eingaben = attr.value(QLatin1String("type")).toString() +
                                   QStringLiteral(", ") +
                                   attr.value(QLatin1String("access")).toString();
                } else if (element == QLatin1String("method") &&
                           xml.name() == QLatin1String("arg")) {
                    const QString typ = attr.value(QLatin1String("type")).toString();
                    // A method argument without a direction counts as input, which is the default
                    // of the introspection format.
                    if (attr.value(QLatin1String("direction")) == QLatin1String("out"))
                        ausgaben += typ;
                    else
                        eingaben += typ;
                }
            } else if (t == QXmlStreamReader::EndElement) {
                --tiefe;
                if (xml.name() == QLatin1String("method") ||
                    xml.name() == QLatin1String("property"))
                    schliesse();
                // After the members' own end tags, so schliesse above still had the interface name
                // to write.
                if (xml.name() == QLatin1String("interface")) schnittstelle.clear();
            }
        }
        // An object without members of its own leaves no heading. Its children were queued while
        // reading, so the walk still reaches them.
        if (teile.isEmpty()) continue;
        zeilen << name + u' ' + pfad;
        zeilen << teile;
        laenge += name.size() + pfad.size();
        // One more per line for the line break that the caller's join puts in.
        for (const QString& z : teile)
            laenge += z.size() + 1;
    }
}

// Off the main thread: the bus names that belong to the app and what they offer.
QString woerterbuch(QString app) {
    const QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return {};
    const QDBusMessage antwort =
        bus.call(QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"),
                                                QStringLiteral("/org/freedesktop/DBus"),
                                                QStringLiteral("org.freedesktop.DBus"),
                                                QStringLiteral("ListNames")),
                 QDBus::Block, dbusFristMs);
    if (antwort.type() != QDBusMessage::ReplyMessage || antwort.arguments().isEmpty()) return {};
    const QStringList namen = antwort.arguments().front().toStringList();
    // Bus names hold no blanks, so "Text Editor" is looked for as "texteditor" and found in
    // "org.gnome.TextEditor", both sides in lower case.
    QString gesucht = app.toLower();
    gesucht.remove(u' ');
    QString id;
    // A second way to match, for an app whose visible name is not part of its bus name: the id of
    // its entry, which must equal the bus name in full.
    if (auto e = Anwendungseintrag::finde(app)) id = e->id.toLower();
    QStringList treffer;
    for (const QString& n : namen) {
        // Names beginning with a colon are the unique connection names the bus gives out; they say
        // nothing of the app and would list the same objects again.
        if (n.startsWith(u':') || n == QLatin1String("org.freedesktop.DBus")) continue;
        const QString klein = n.toLower();
        if (klein.contains(gesucht) || (!id.isEmpty() && klein == id)) treffer << n;
    }
    // Sorted so that the choice of the first five does not depend on the order the bus answers in.
    treffer.sort();
    QStringList zeilen;
    // Shared by all five names: once the first ones have used up the length, the loop in
    // introspektiere does not start for the rest.
    qsizetype laenge = 0;
    for (const QString& n : treffer.mid(0, 5))
        introspektiere(bus, n, zeilen, laenge);
    return zeilen.join(u'\n');
}

// An empty text from woerterbuch covers several cases alike: no session bus, no answer, no
// matching name, or names without members of their own. The answer is `ok` with a hint, since the
// app may just not be running.
QCoro::Task<Werkzeugausgabe> appWoerterbuchAktion(QJsonObject a) {
    const QString app = Leerraum::ohneRandBlanks(text(a, "app").value_or(QString()));
    if (app.isEmpty())
        co_return Werkzeugausgabe::fehler(QStringLiteral("Kein App-Name angegeben."));
    QFuture<QString> zukunft = QtConcurrent::run(woerterbuch, app);
    const QString aus = co_await zukunft;
    if (aus.isEmpty())
        co_return Werkzeugausgabe::ok(QStringLiteral("Keine D-Bus-Schnittstelle für ") +
                                      zitat(app) +
                                      QStringLiteral(" gefunden (App evtl. nicht gestartet oder "
                                                     "nicht per D-Bus steuerbar)."));
    co_return Werkzeugausgabe::ok(QStringLiteral("D-Bus-Schnittstellen von ") + zitat(app) +
                                  QStringLiteral(" (Methode = Befehl, Eigenschaft = Wert):\n") +
                                  Zeichen::erste(aus, woerterbuchZeichen));
}

// Success means that the program was started, not that a window has appeared.
QCoro::Task<Werkzeugausgabe> appOeffnenAktion(QJsonObject a) {
    const QString name = Leerraum::ohneRandBlanks(text(a, "name").value_or(QString()));
    if (name.isEmpty()) co_return Werkzeugausgabe::fehler(QStringLiteral("Kein App-Name."));
    QFuture<std::optional<Anwendungseintrag>> zukunft =
        QtConcurrent::run(Anwendungseintrag::finde, name);
    const std::optional<Anwendungseintrag> e = co_await zukunft;
    if (!e)
        co_return Werkzeugausgabe::fehler(QStringLiteral("App ") + zitat(name) +
                                          QStringLiteral(" nicht gefunden."));
    // Directly, without a shell: the entry's command line is only split, never interpreted.
    if (!QProcess::startDetached(e->befehl.front(), e->befehl.mid(1)))
        co_return Werkzeugausgabe::fehler(QStringLiteral("App ") + zitat(name) +
                                          QStringLiteral(" konnte nicht gestartet werden."));
    co_return Werkzeugausgabe::ok(zitat(name) + QStringLiteral(" geöffnet."));
}

// The windows of an app: its window class or instance name equals the name, the entry's
// id, its window class or the name of its program.
std::vector<FrontFenster> fensterDerApp(Frontanwendung& front, const QString& name) {
    // Compared in lower case and in full, not by part, so that asking for one app does not close
    // the windows of another whose name merely contains it.
    QStringList namen{name.toLower()};
    if (auto e = Anwendungseintrag::finde(name)) {
        namen << e->id.toLower() << e->fensterklasse.toLower();
        namen << QFileInfo(e->befehl.front()).fileName().toLower();
    }
    // An entry may lack a window class. An empty string left in the list would match every window
    // whose class or instance name is empty.
    namen.removeAll(QString());
    std::vector<FrontFenster> liste;
    for (const auto& f : front.fenster())
        if (namen.contains(f.klasse.toLower()) || namen.contains(f.name.toLower()))
            liste.push_back(f);
    return liste;
}

// Asks the app's windows to close and then watches whether they go; no process is killed. The
// windows are looked up after the yes, so those opened or closed while the question was up are
// taken into account.
QCoro::Task<Werkzeugausgabe> appBeendenAktion(Bestaetiger bestaetige, Frontanwendung* front,
                                              QJsonObject a) {
    const QString name = Leerraum::ohneRandBlanks(text(a, "name").value_or(QString()));
    if (name.isEmpty()) co_return Werkzeugausgabe::fehler(QStringLiteral("Kein App-Name."));
    auto frage = bestaetige(
        Bestaetigungsfrage(Texte::text(QStringLiteral("bestaetigung.frage.appBeenden")).arg(name)));
    const bool ja = co_await std::move(frage);
    if (!ja) co_return Werkzeugausgabe::ok(abgelehntText);
    // Runs on a pool thread, as does the waiting below, so `front` must bear having its windows
    // listed from there. std::ref hands over the object itself, where QtConcurrent would otherwise
    // copy the argument.
    QFuture<std::vector<FrontFenster>> suche =
        QtConcurrent::run(fensterDerApp, std::ref(*front), name);
    const std::vector<FrontFenster> fenster = co_await suche;
    int gebeten = 0;
    for (const auto& f : fenster)
        if (front->schliesse(f.fenster)) ++gebeten;
    // Zero either because no window matched or because none of the requests could be made.
    if (gebeten == 0)
        co_return Werkzeugausgabe::fehler(QStringLiteral("Konnte ") + zitat(name) +
                                          QStringLiteral(" nicht beenden."));
    // The request is polite: an app may ask about unsaved work first, so look whether its
    // windows are gone before calling it ended.
    QFuture<bool> zu = QtConcurrent::run([front, name] {
        // Looks about every 50 ms for 3 seconds, so at most some 60 times; the time for each look
        // counts towards the limit. The windows are searched anew by name, so a dialog the app
        // opens on closing also counts as still open, if its class or name matches.
        QDeadlineTimer frist(schliessFristMs);
        while (!frist.hasExpired()) {
            if (fensterDerApp(*front, name).empty()) return true;
            QThread::msleep(50);
        }
        return false;
    });
    const bool beendet = co_await zu;
    if (beendet) co_return Werkzeugausgabe::ok(zitat(name) + QStringLiteral(" beendet."));
    // Still `ok`: the request was made, and the text tells the model that the app may be waiting
    // for the user.
    co_return Werkzeugausgabe::ok(zitat(name) +
                                  QStringLiteral(" wurde zum Schließen aufgefordert, hat aber noch "
                                                 "offene Fenster (evtl. eine Rückfrage)."));
}

// The front application's process, or the model's text why there is none.
struct Vorn {
    qint64 pid = 0;
    // Empty when `pid` is valid. Callers test this field, not the pid.
    QString fehler;
};
Vorn vorn(Frontanwendung& front) {
    const auto f = front.aktiv();
    if (!f) return {0, QStringLiteral("Keine Vordergrund-App.")};
    if (f->pid <= 0) return {0, QStringLiteral("Kein fokussiertes Fenster.")};
    return {f->pid, {}};
}

// Reads without a question, as it changes nothing. No answer within the limit is reported with the
// same text as missing access.
QCoro::Task<Werkzeugausgabe> uiLesenAktion(Barrierefreiheit* ax, Frontanwendung* front) {
    const Vorn v = vorn(*front);
    if (!v.fehler.isEmpty()) co_return Werkzeugausgabe::fehler(v.fehler);
    const auto lesung = co_await ax->bedienelemente(v.pid, uiZeilen).warte(uiFrist);
    if (!lesung || lesung->art == UiLesung::Art::keinZugang)
        co_return Werkzeugausgabe::fehler(QStringLiteral("Bedienungshilfen nicht erteilt."));
    if (lesung->art == UiLesung::Art::keinFenster)
        co_return Werkzeugausgabe::fehler(QStringLiteral("Kein fokussiertes Fenster."));
    if (lesung->zeilen.isEmpty())
        co_return Werkzeugausgabe::ok(QStringLiteral("Keine bedienbaren Elemente gefunden."));
    co_return Werkzeugausgabe::ok(lesung->zeilen.join(u'\n'));
}

QCoro::Task<Werkzeugausgabe> uiKlickenAktion(Bestaetiger bestaetige, Barrierefreiheit* ax,
                                             Frontanwendung* front, QJsonObject a) {
    const QString gesucht = Leerraum::ohneRandBlanks(text(a, "element").value_or(QString()));
    if (gesucht.isEmpty())
        co_return Werkzeugausgabe::fehler(QStringLiteral("Kein Element genannt."));
    // The element first, so the question names what will really be pressed.
    const Vorn v = vorn(*front);
    // The process id is kept from here to the press. The press goes to the app in front at this
    // moment, even if another one is in front once the question has been answered.
    if (!v.fehler.isEmpty()) co_return Werkzeugausgabe::fehler(v.fehler);
    const auto suche = co_await ax->findeKlickbar(v.pid, gesucht).warte(uiFrist);
    if (!suche || suche->art == UiSuche::Art::keinZugang)
        co_return Werkzeugausgabe::fehler(QStringLiteral("Bedienungshilfen nicht erteilt."));
    if (suche->art == UiSuche::Art::keinFenster)
        co_return Werkzeugausgabe::fehler(QStringLiteral("Kein fokussiertes Fenster."));
    const QString nichtGefunden = QStringLiteral("Element ") + zitat(gesucht) +
                                  QStringLiteral(" nicht gefunden. Nutze ui_lesen für die Namen.");
    if (suche->art == UiSuche::Art::nichtGefunden) co_return Werkzeugausgabe::fehler(nichtGefunden);
    const UiElement element = suche->element;
    // Shows label and role of the element found, not the text the model searched for, which may
    // differ from it.
    auto frage =
        bestaetige(Bestaetigungsfrage(Texte::text(QStringLiteral("bestaetigung.frage.klicken"))
                                          .arg(element.beschriftung, element.rolle)));
    const bool ja = co_await std::move(frage);
    if (!ja) co_return Werkzeugausgabe::ok(abgelehntText);
    // The window may have changed while the question was up. `veraendert` presses nothing more and
    // gives the same answer as an element not found, which sends the model back to ui_lesen for
    // current names.
    const auto druck = co_await ax->druecke(v.pid, element).warte(uiFrist);
    if (druck == UiDruck::gedrueckt)
        co_return Werkzeugausgabe::ok(zitat(element.beschriftung) + QStringLiteral(" geklickt."));
    if (druck == UiDruck::veraendert) co_return Werkzeugausgabe::fehler(nichtGefunden);
    co_return Werkzeugausgabe::fehler(QStringLiteral("Klick auf ") + zitat(element.beschriftung) +
                                      QStringLiteral(" nicht möglich."));
}

QCoro::Task<Werkzeugausgabe> uiTippenAktion(Bestaetiger bestaetige, Einfueger* einfueger,
                                            QJsonObject a) {
    // Not trimmed, unlike the shell command: leading and trailing blanks or line breaks are part
    // of what is typed, and the question gets the same string.
    const QString t = text(a, "text").value_or(QString());
    if (t.isEmpty()) co_return Werkzeugausgabe::fehler(QStringLiteral("Kein Text."));
    // All of it, apart and verbatim: whatever the user does not see would be typed unseen.
    auto frage =
        bestaetige(Bestaetigungsfrage(Texte::text(QStringLiteral("bestaetigung.frage.tippen")), t));
    const bool ja = co_await std::move(frage);
    if (!ja) co_return Werkzeugausgabe::ok(abgelehntText);
    auto einfuegen = einfueger->fuegeEin(t, false);
    const Tastenergebnis e = co_await std::move(einfuegen);
    if (!e.ausgefuehrt)
        co_return Werkzeugausgabe::fehler(QStringLiteral("Eintippen fehlgeschlagen."));
    co_return Werkzeugausgabe::ok(QStringLiteral("Getippt (%1 Zeichen).").arg(Zeichen::anzahl(t)));
}

// Words as a POSIX shell splits them (single and double quotes, backslash), without
// expanding anything: the quotes only group, nothing is ever run by a shell.
QStringList woerter(const QString& text) {
    // For example, the input a 'b c'd "" gives three words: a, then b cd, then an empty one. A
    // quote that is never closed runs to the end of the text, and what was gathered counts as a
    // word.
    QStringList liste;
    QString wort;
    // Kept apart from `wort` being empty: a pair of quotes with nothing between them is a word, a
    // run of blanks is not.
    bool imWort = false;
    // The quote that is open, or a null character outside quotes.
    QChar zitat;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (zitat == u'\'') {
            if (c == u'\'')
                zitat = QChar();
            else
                wort += c;
        } else if (zitat == u'"') {
            if (c == u'"')
                zitat = QChar();
            else if (c == u'\\' && i + 1 < text.size() &&
                     QStringLiteral("\"\\$`").contains(text[i + 1]))
                wort += text[++i];
            else
                wort += c;
        } else if (c == u'\'' || c == u'"') {
            zitat = c;
            imWort = true;
        } else if (c == u'\\' && i + 1 < text.size()) {
            wort += text[++i];
            imWort = true;
        } else if (c.isSpace()) {
            if (imWort) liste << wort;
            wort.clear();
            imWort = false;
        } else {
            wort += c;
            imWort = true;
        }
    }
    if (imWort) liste << wort;
    return liste;
}

// Tells options from negative numbers: "-d" and "--dest" are options, while "-5", "-.5" and a lone
// "-" are values for the method.
bool istOption(const QString& t) {
    return t.size() > 1 && t.startsWith(u'-') && !t.at(1).isDigit() && t.at(1) != u'.';
}

} // namespace

// Takes its arguments by value because a coroutine's frame keeps copies of those; references could
// dangle while the caller is suspended.
QCoro::Task<Programmergebnis> laufe(QString programm, QStringList argumente, int fristMs,
                                    QByteArray eingabe, Programmlauf::Zurueckgelassenes rest) {
    QFuture<Programmergebnis> zukunft =
        QtConcurrent::run(Programmlauf::fuehreAus, programm, argumente, fristMs, eingabe, rest);
    co_return co_await zukunft;
}

// Output that is not valid UTF-8 in full counts as no output, so callers see an empty string for
// both. Stateless makes a character cut off at the end an error too, instead of holding it back
// for a next piece.
QString ausgabeText(const QByteArray& ausgabe) {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString s = utf8.decode(ausgabe);
    if (utf8.hasError()) return {};
    return s.trimmed();
}

// The marker "__FEHLER__" sets a failure apart from output within a single string. A nonzero
// status is reported when there is no text; otherwise the text stands for itself.
QString prozessAusgabe(const Programmergebnis& e) {
    if (!e.gestartet) return QStringLiteral("__FEHLER__") + e.startfehler;
    const QString aus = ausgabeText(e.ausgabe);
    if (aus.isEmpty() && e.status != 0) return QStringLiteral("__FEHLER__Exit %1").arg(e.status);
    return aus;
}

// Reads a gdbus command line and returns either arguments or an error, never both. Known options
// are picked out in whatever order they come and a new list is put together from them, so nothing
// unrecognised gets through. For example, gdbus call -e -d org.x -o /o -m org.x.Y.Z 5 becomes call
// --session --dest org.x --object-path /o --method org.x.Y.Z -- 5.
DbusAufruf dbusAufruf(const QString& text) {
    QStringList t = woerter(text);
    // Both leading words may be left out. value(0) gives an empty string for an empty list, so
    // empty input passes on to the check for missing parts.
    if (t.value(0) == QLatin1String("gdbus")) t.removeFirst();
    if (t.value(0) == QLatin1String("call")) t.removeFirst();
    QString ziel, pfad, methode, frist;
    QStringList werte;
    bool nurWerte = false;
    for (qsizetype i = 0; i < t.size(); ++i) {
        const QString& w = t[i];
        if (nurWerte || !istOption(w)) {
            werte << w;
            continue;
        }
        if (w == QLatin1String("--")) {
            nurWerte = true;
            continue;
        }
        // Dropped, since the session bus is put in below in any case.
        if (w == QLatin1String("--session") || w == QLatin1String("-e")) continue;
        QString name = w, wert;
        const qsizetype gleich = w.indexOf(u'=');
        // Splits at the first equals sign, so a value may hold more of them.
        bool mitWert = gleich > 0;
        if (mitWert) {
            name = w.left(gleich);
            wert = w.mid(gleich + 1);
        }
        QString* feld = nullptr;
        if (name == QLatin1String("--dest") || name == QLatin1String("-d"))
            feld = &ziel;
        else if (name == QLatin1String("--object-path") || name == QLatin1String("-o"))
            feld = &pfad;
        else if (name == QLatin1String("--method") || name == QLatin1String("-m"))
            feld = &methode;
        else if (name == QLatin1String("--timeout") || name == QLatin1String("-t"))
            feld = &frist;
        // Refuses by default: options for another bus or address end here, which keeps the call on
        // the session bus.
        if (!feld)
            return {{},
                    QStringLiteral("Nur ein Methodenaufruf auf dem Sitzungsbus: Option ") +
                        zitat(name) + QStringLiteral(" ist nicht erlaubt.")};
        if (!mitWert) {
            // An option at the very end without a value stays unset; if it is a required one, the
            // check below reports it.
            if (i + 1 >= t.size()) break;
            // The next word is the value whatever it looks like, even with a leading dash. A
            // repeated option overwrites the earlier value.
            wert = t[++i];
        }
        *feld = wert;
    }
    if (ziel.isEmpty() || pfad.isEmpty() || methode.isEmpty())
        return {{},
                QStringLiteral("Unvollständiger D-Bus-Aufruf: --dest, --object-path und --method "
                               "werden gebraucht.")};
    QStringList argumente{QStringLiteral("call"),          QStringLiteral("--session"),
                          QStringLiteral("--dest"),        ziel,
                          QStringLiteral("--object-path"), pfad,
                          QStringLiteral("--method"),      methode};
    if (!frist.isEmpty()) argumente << QStringLiteral("--timeout") << frist;
    // Everything after "--" is read as a value, so a word such as "-5", or one that looks like an
    // option, cannot change the call.
    argumente << QStringLiteral("--") << werte;
    return {argumente, {}};
}

Werkzeug shellAusfuehren(Bestaetiger bestaetige) {
    return baue(Werkzeuge::shellSpec(),
                [bestaetige](QJsonObject a) { return shell(bestaetige, std::move(a)); });
}

Werkzeug skriptAusfuehren(Bestaetiger bestaetige) {
    return baue(Werkzeuge::skriptSpec(),
                [bestaetige](QJsonObject a) { return skript(bestaetige, std::move(a)); });
}

Werkzeug appWoerterbuch() {
    return baue(Werkzeuge::appWoerterbuchSpec(),
                [](QJsonObject a) { return appWoerterbuchAktion(std::move(a)); });
}

Werkzeug appOeffnen() {
    return baue(Werkzeuge::appOeffnenSpec(),
                [](QJsonObject a) { return appOeffnenAktion(std::move(a)); });
}

Werkzeug appBeenden(Bestaetiger bestaetige, Frontanwendung& front) {
    return baue(Werkzeuge::appBeendenSpec(), [bestaetige, f = &front](QJsonObject a) {
        return appBeendenAktion(bestaetige, f, std::move(a));
    });
}

Werkzeug zwischenablageLesen(Zwischenablage& ablage) {
    // This lambda is a coroutine itself: `z` lives in the lambda, not in the coroutine's frame. It
    // holds as long as nothing is awaited before `z` is used; the other tools pass their captures
    // on as parameters, which the frame copies.
    return baue(Werkzeuge::zwLesenSpec(),
                [z = &ablage](QJsonObject) -> QCoro::Task<Werkzeugausgabe> {
                    const QString t = z->text();
                    if (t.isEmpty())
                        co_return Werkzeugausgabe::ok(
                            QStringLiteral("Zwischenablage ist leer (oder kein Text)."));
                    co_return Werkzeugausgabe::ok(Zeichen::erste(t, ablageZeichen));
                });
}

Werkzeug zwischenablageSchreiben(Zwischenablage& ablage) {
    return baue(Werkzeuge::zwSchreibenSpec(),
                [z = &ablage](QJsonObject a) -> QCoro::Task<Werkzeugausgabe> {
                    const auto t = text(a, "text");
                    // A missing text is an error, an empty one is not: it replaces the clipboard's
                    // content with an empty one.
                    if (!t) co_return Werkzeugausgabe::fehler(QStringLiteral("Kein Text."));
                    if (t->isEmpty())
                        z->setze(AblageInhalt{});
                    else
                        z->setzeText(*t);
                    co_return Werkzeugausgabe::ok(
                        QStringLiteral("In die Zwischenablage kopiert (%1 Zeichen).")
                            .arg(Zeichen::anzahl(*t)));
                });
}

Werkzeug uiLesen(Barrierefreiheit& ax, Frontanwendung& front) {
    return baue(Werkzeuge::uiLesenSpec(),
                [ax = &ax, f = &front](QJsonObject) { return uiLesenAktion(ax, f); });
}

Werkzeug uiKlicken(Bestaetiger bestaetige, Barrierefreiheit& ax, Frontanwendung& front) {
    return baue(Werkzeuge::uiKlickenSpec(), [bestaetige, ax = &ax, f = &front](QJsonObject a) {
        return uiKlickenAktion(bestaetige, ax, f, std::move(a));
    });
}

Werkzeug uiTippen(Bestaetiger bestaetige, Einfueger& einfueger) {
    return baue(Werkzeuge::uiTippenSpec(), [bestaetige, e = &einfueger](QJsonObject a) {
        return uiTippenAktion(bestaetige, e, std::move(a));
    });
}

} // namespace SystemWerkzeuge
