// vokami-chat-probe: sends a text through the clean-up the way a finished dictation does
// (settings, service configuration, composed prompt, streamed or plain call, fallbacks)
// and prints every streamed increment as it arrives.
//
//   vokami-chat-probe [--proxy URL] [--token-datei DATEI] [--ohne-stream] [TEXT ...]
//
// Without TEXT the text is read from standard input. Increments go to standard output as
// lines `Δ "<increment>"`, the result as `= "<text>"` (JSON-quoted, so blanks and line
// breaks stay visible); everything else goes to standard error. The account token comes
// from a file or the environment (VOKAMI_TOKEN), never from the command line, where other
// users could see it.

#include "VokamiCore/Dienste/GroqChat.h"
#include "VokamiCore/Dienste/GroqKonfiguration.h"
#include "VokamiCore/Dienste/VokamiFehler.h"
#include "VokamiCore/Einstellungen/Einstellungen.h"
#include "VokamiCore/Einstellungen/GeheimnisSpeicher.h"
#include "VokamiCore/Einstellungen/SchluesselTresor.h"
#include "VokamiCore/Grundlagen/Abbruch.h"
#include "VokamiCore/Grundlagen/Geraet.h"
#include "VokamiCore/Grundlagen/Zeichen.h"
#include "VokamiCore/Texte/Texte.h"
#include "VokamiCore/Verarbeitung/DiktatRouter.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTextStream>
#include <QTimer>

#include <optional>

namespace {

// QJsonDocument takes only an array or object at the top level, so the text travels as a
// one-element array and the outer brackets are cut off again: a"b becomes ["a\"b"] and then
// "a\"b".
QString zitiert(const QString& text) {
    const QByteArray json = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(json.mid(1, json.size() - 2));
}

// One stream for the whole run. Callers end each line with Qt::endl, which also flushes, so an
// increment is visible as soon as it arrives.
QTextStream& aus() {
    static QTextStream s(stdout);
    return s;
}

QTextStream& meldung() {
    static QTextStream s(stderr);
    return s;
}

// An unset proxy leaves the address from the settings in place; an unset token means that neither
// a file nor the environment supplied one.
struct Optionen {
    QString text;
    std::optional<QString> proxy;
    std::optional<QString> token;
    bool ohneStream = false;
};

QString planName(DiktatPlan::Art art) {
    switch (art) {
    case DiktatPlan::Art::cleanup:
        return QStringLiteral("cleanup");
    case DiktatPlan::Art::direkt:
        return QStringLiteral("direkt");
    case DiktatPlan::Art::edit:
        return QStringLiteral("edit");
    case DiktatPlan::Art::aktion:
        return QStringLiteral("aktion");
    case DiktatPlan::Art::verwerfen:
        return QStringLiteral("verwerfen");
    }
    return {};
}

// Takes the options by value: the coroutine frame then owns them across every suspension, whereas
// a reference could outlive the caller's object. Yields the exit code, 0 for a result or a
// discarded text and 1 for a failed call.
QCoro::Task<int> bereinige(Optionen o) {
    const Einstellungen einst = Einstellungen::standard();
    const DiktatPlan plan = DiktatRouter::plane(o.text, ModusKern::diktat, QString());
    meldung() << "Plan: " << planName(plan.art()) << Qt::endl;
    if (plan.art() == DiktatPlan::Art::verwerfen) co_return 0;
    // The plan already carries the finished text here, so no service is contacted. Plans other
    // than this and verwerfen go on to the clean-up call.
    if (plan.art() == DiktatPlan::Art::direkt) {
        aus() << "= " << zitiert(plan.text()) << Qt::endl;
        co_return 0;
    }

    // Own keys live in the desktop's secret store; only a configured provider needs it.
    if (!einst.lies(Einst::byokDiktatProvider).isEmpty())
        SchluesselTresor::installiere(erzeugeGeheimnisSpeicher());
    // Gathered only after the secret store is in place. The --proxy address replaces the one in
    // this local copy, so the stored settings stay as they are.
    KonfigEingaben eingaben = KonfigEingaben::aus(einst);
    if (o.proxy) eingaben.proxyURL = *o.proxy;
    const GroqKonfiguration konfig = GroqKonfiguration::fuer(Aufgabe::cleanup, eingaben);
    // Streaming needs all three: a configuration that is not Anthropic, clipboard mode off, and no
    // --ohne-stream. Any one of them failing means a single plain call.
    const bool gestreamt =
        !konfig.anthropic && !einst.lies(Einst::zwischenablageModus) && !o.ohneStream;
    meldung() << "Dienst: " << konfig.backend << '/' << konfig.chatModell << " an "
              << konfig.baseURL.toString() << (konfig.direkt ? " (direkt)" : "")
              << (konfig.anthropic ? " (Anthropic)" : "")
              << (gestreamt ? ", gestreamt" : ", ein Aufruf") << Qt::endl;

    // The braces matter: with parentheses this line would declare a function called chat with a
    // parameter called konfig.
    const GroqChat chat{GroqVerbindung(konfig)};
    const QString system = einst.effektiverCleanupPrompt();
    QElapsedTimer uhr;
    uhr.start();
    // Stays empty until the first increment, which keeps "none came" apart from "came after 0 ms".
    std::optional<qint64> ersterMs;
    // Characters shown so far, standing for what a dictation would have typed and would have to
    // take back.
    qsizetype getippt = 0;
    QString sauber;
    try {
        // A handler may not contain co_await, so the fallback call cannot sit in the catch block
        // below. This flag carries the outcome out to the plain call after it.
        bool fertig = false;
        if (gestreamt) {
            try {
                // Named first: g++ 12 destroys the captures of an awaited temporary twice.
                std::function<void(const QString&)> zeige = [&](const QString& t) {
                    if (!ersterMs) ersterMs = uhr.elapsed();
                    getippt += Zeichen::anzahl(t);
                    aus() << "Δ " << zitiert(t) << Qt::endl;
                };
                // The callback refers to locals of this coroutine. They live in its frame, which
                // stays alive while the stream is awaited.
                auto strom = chat.fuehreAusGestreamt(system, o.text, std::move(zeige));
                sauber = co_await strom;
                fertig = true;
            } catch (const Abbruch&) {
                // A cancellation must not trigger the second call. It passes on to the outer
                // handler and ends the run with 1.
                throw;
            } catch (const std::exception& f) {
                // As a dictation does: undo what was typed, then one plain call.
                meldung() << "Stream fehlgeschlagen (" << f.what() << "): " << getippt
                          << " Zeichen zurück, ein einfacher Aufruf" << Qt::endl;
                // Already reported as taken back; without the reset an empty result of the plain
                // call would report the same characters again.
                getippt = 0;
            }
        }
        // Reached both when streaming was off and after a failed stream. An exception from here is
        // not retried.
        if (!fertig) sauber = co_await chat.fuehreAus(system, o.text);
    } catch (...) {
        const VokamiFehler art = VokamiFehler::ausFehler(std::current_exception(), true);
        meldung() << "Fehler: " << art.name() << " — " << Texte::text(art.meldungKey()) << Qt::endl;
        co_return 1;
    }

    QString ergebnis = sauber;
    // An empty answer to a text that has content would lose the dictation, so the raw text is the
    // result. If the input itself was blank, the empty answer stands.
    if (sauber.trimmed().isEmpty() && !o.text.trimmed().isEmpty()) {
        if (getippt > 0) meldung() << getippt << " Zeichen zurück" << Qt::endl;
        meldung() << "Cleanup leer → Rohtext" << Qt::endl;
        ergebnis = o.text;
    }
    aus() << "= " << zitiert(ergebnis) << Qt::endl;
    meldung() << "Zeit: " << uhr.elapsed() << " ms";
    if (ersterMs) meldung() << ", erstes Inkrement nach " << *ersterMs << " ms";
    // Counts the service's answer, not the printed result, so after the fallback to an empty
    // answer's raw text this says 0.
    meldung() << ", " << Zeichen::anzahl(sauber) << " Zeichen" << Qt::endl;
    co_return 0;
}

// Nothing means the input could not be read, and main then ends with 2. On --help or an unknown
// option process() ends the program itself.
std::optional<Optionen> leseOptionen(const QCoreApplication& app) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Schickt einen Text durch die Bereinigung wie ein Diktat und zeigt "
                       "die gestreamten Inkremente."));
    parser.addHelpOption();
    const QCommandLineOption proxy(QStringLiteral("proxy"),
                                   QStringLiteral("Basisadresse des Backends für diesen Lauf."),
                                   QStringLiteral("URL"));
    const QCommandLineOption token(QStringLiteral("token-datei"),
                                   QStringLiteral("Datei mit dem Konto-Token (sonst "
                                                  "VOKAMI_TOKEN)."),
                                   QStringLiteral("DATEI"));
    const QCommandLineOption ohneStream(QStringLiteral("ohne-stream"),
                                        QStringLiteral("Ein einfacher Aufruf statt Streaming."));
    parser.addOptions({proxy, token, ohneStream});
    parser.addPositionalArgument(QStringLiteral("text"),
                                 QStringLiteral("Der Text; ohne ihn die Standardeingabe."));
    parser.process(app);

    Optionen o;
    o.ohneStream = parser.isSet(ohneStream);
    if (parser.isSet(proxy)) o.proxy = parser.value(proxy);
    // The file wins over the environment, and an unreadable one stops the run instead of falling
    // back. Trimming removes the line break that editors leave at the end.
    if (parser.isSet(token)) {
        QFile datei(parser.value(token));
        if (!datei.open(QIODevice::ReadOnly)) {
            meldung() << "Token-Datei nicht lesbar: " << datei.fileName() << Qt::endl;
            return std::nullopt;
        }
        o.token = QString::fromUtf8(datei.readAll()).trimmed();
    } else if (const QString t = qEnvironmentVariable("VOKAMI_TOKEN"); !t.isEmpty()) {
        o.token = t;
    }
    if (!parser.positionalArguments().isEmpty()) {
        // Arguments are joined with one blank, so runs of blanks survive only inside a quoted
        // argument.
        o.text = parser.positionalArguments().join(u' ');
    } else {
        QFile eingabe;
        if (!eingabe.open(stdin, QIODevice::ReadOnly)) return std::nullopt;
        // Reads until end of input and keeps the text untrimmed, including a final line break.
        o.text = QString::fromUtf8(eingabe.readAll());
    }
    return o;
}

// Outermost coroutine: nobody awaits it, so it turns a leftover exception into a message and code
// 1, then ends the event loop that main is waiting in.
QCoro::Task<> laufe(Optionen o) {
    int code = 1;
    try {
        code = co_await bereinige(std::move(o));
    } catch (const std::exception& f) {
        meldung() << "Fehler: " << f.what() << Qt::endl;
    }
    QCoreApplication::exit(code);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("vokami-chat-probe"));
    const auto optionen = leseOptionen(app);
    if (!optionen) return 2;

    const std::optional<QString> token = optionen->token;
    GroqKonfiguration::tokenQuelle = [token] { return token; };
    GroqKonfiguration::geraeteIDQuelle = [] { return std::optional<QString>(Geraet::id()); };
    // Started from the event loop because exit() has no effect before exec() runs, and a discarded
    // text can finish without suspending once. The call copies the options into the coroutine,
    // which therefore does not depend on this lambda staying alive.
    QTimer::singleShot(0, &app, [o = *optionen] { laufe(o); });
    const int code = app.exec();
    // Takes the store out while the application object still exists; this also runs when none was
    // installed.
    SchluesselTresor::installiere(nullptr);
    return code;
}
