// Streams a WAV file through the app's own streaming client to a server and prints the
// transcript as it grows, then the final one. For manual checks against the backend (or a
// development server) and Deepgram. Credentials come from the environment, never from the
// command line, so they do not show up in the process list.

#include "WavDatei.h"

#include "VokamiCore/Dienste/DeepgramProtokoll.h"
#include "VokamiCore/Dienste/EUStreamClient.h"
#include "VokamiCore/Dienste/GroqKonfiguration.h"
#include "VokamiCore/Dienste/GroqTranskription.h"
#include "VokamiCore/Dienste/GroqVerbindung.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QCoro/QCoroTimer>
#include <QFile>
#include <QTimer>

#include <cstdio>
#include <memory>

namespace {

// 16000 samples of 2 bytes make 32000 bytes a second, so 2720 bytes last 0.085 s. The pause in
// streame has to match, and the number must stay even so that no sample is split.
constexpr qsizetype chunkBytes = 2720; // 85 ms at 16 kHz, like one capture buffer

// Flushed on each line so that the growing transcript shows at once even when the output goes into
// a pipe.
void zeile(const QString& art, const QString& text) {
    std::fprintf(stdout, "%s: %s\n", qPrintable(art), text.toUtf8().constData());
    std::fflush(stdout);
}

// An empty variable counts as unset, so callers see either a usable value or nothing.
std::optional<QString> umgebung(const char* name) {
    const QString wert = qEnvironmentVariable(name);
    if (wert.isEmpty()) return std::nullopt;
    return wert;
}

// The client and the code belong to main, which stays in exec() until the exit() at the end here,
// so both outlive this coroutine. The code becomes 0 for a transcript, 2 for a missing or empty
// one and 1 for an exception.
QCoro::Task<> streame(EUStreamClient& client, QByteArray pcm, bool takt, int* code) {
    try {
        for (qsizetype pos = 0; pos < pcm.size(); pos += chunkBytes) {
            client.sende(pcm.mid(pos, chunkBytes));
            // The pause imitates live recording and lets the event loop run between chunks.
            // Without it the loop hands over all audio before control returns to the event loop.
            if (takt) co_await QCoro::sleepFor(std::chrono::milliseconds(85));
        }
        // Only after the last chunk, since this ends the input and waits for the final transcript.
        const auto final = co_await client.beende();
        if (final && !final->isEmpty()) {
            zeile(QStringLiteral("final"), *final);
            *code = 0;
        } else {
            zeile(QStringLiteral("final"), QStringLiteral("(keins)"));
            *code = 2;
        }
    } catch (const std::exception& e) {
        zeile(QStringLiteral("fehler"), QString::fromUtf8(e.what()));
        *code = 1;
    }
    QCoreApplication::exit(*code);
}

// Gets the whole WAV file with its header, unlike streame, which gets bare samples. Uploader and
// texts are taken by value so that they live in the coroutine frame during the upload.
QCoro::Task<> batch(GroqTranskription uploader, QByteArray wav, QString sprache, QString vokabular,
                    int* code) {
    try {
        zeile(QStringLiteral("batch"), co_await uploader.transkribiere(wav, sprache, vokabular));
        *code = 0;
    } catch (const std::exception& e) {
        zeile(QStringLiteral("fehler"), QString::fromUtf8(e.what()));
        *code = 1;
    }
    QCoreApplication::exit(*code);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Streams a 16 kHz mono 16-bit WAV file to the recogniser and prints the transcript.\n"
        "Environment: VOKAMI_TOKEN (account token), VOKAMI_GERAETE_ID (device id),\n"
        "VOKAMI_DEEPGRAM_KEY (own Deepgram key: streams straight to Deepgram unless --dsgvo)."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("datei"), QStringLiteral("the WAV file"));
    const QCommandLineOption server(
        QStringLiteral("server"),
        QStringLiteral("base address like the proxyURL setting (default: the backend)"),
        QStringLiteral("url"));
    const QCommandLineOption sprache(QStringLiteral("sprache"),
                                     QStringLiteral("dictation language (default de)"),
                                     QStringLiteral("code"), QStringLiteral("de"));
    const QCommandLineOption vokabular(QStringLiteral("vokabular"),
                                       QStringLiteral("terms, comma-separated"),
                                       QStringLiteral("text"));
    const QCommandLineOption dsgvo(QStringLiteral("dsgvo"),
                                   QStringLiteral("data-protection recogniser"));
    const QCommandLineOption ohneTakt(
        QStringLiteral("ohne-takt"),
        QStringLiteral("send all audio at once instead of in real time"));
    const QCommandLineOption deepgramBasis(
        QStringLiteral("deepgram-basis"),
        QStringLiteral("Deepgram address (default: the EU endpoint)"), QStringLiteral("url"));
    const QCommandLineOption batchModus(
        QStringLiteral("batch"), QStringLiteral("upload the file for batch recognition instead"));
    parser.addOptions({server, sprache, vokabular, dsgvo, ohneTakt, deepgramBasis, batchModus});
    parser.process(app);
    // showHelp ends the program with code 1, so the first() below has an element to return.
    if (parser.positionalArguments().size() != 1) parser.showHelp(1);

    QFile datei(parser.positionalArguments().first());
    if (!datei.open(QIODevice::ReadOnly)) {
        zeile(QStringLiteral("fehler"),
              QStringLiteral("kann %1 nicht lesen").arg(datei.fileName()));
        return 1;
    }
    const QByteArray inhalt = datei.readAll();
    QString grund;
    // Runs before the mode is chosen, so a batch upload is held to the same format although it
    // sends the file unchanged.
    const auto wav = WavDatei::lies(inhalt, &grund);
    if (!wav) {
        zeile(QStringLiteral("fehler"), grund);
        return 1;
    }

    // The variables are read at each request for a value, not once here.
    GroqKonfiguration::tokenQuelle = [] { return umgebung("VOKAMI_TOKEN"); };
    GroqKonfiguration::geraeteIDQuelle = [] { return umgebung("VOKAMI_GERAETE_ID"); };
    const QString proxy = parser.value(server);
    // Counts as failure until a coroutine stores its own outcome.
    int code = 1;

    if (parser.isSet(batchModus)) {
        KonfigEingaben e;
        e.proxyURL = proxy;
        GroqTranskription uploader{GroqVerbindung(GroqKonfiguration::ausEinstellungen(e))};
        // The timer delays the start until exec() runs, because exit() cannot end a loop that has
        // not begun. Capturing by reference works as exec() keeps this scope alive.
        QTimer::singleShot(0, &app, [&] {
            batch(uploader, inhalt, parser.value(sprache), parser.value(vokabular), &code);
        });
        app.exec();
        return code;
    }

    EUStreamClient::Quellen q;
    q.proxyURL = [proxy] { return proxy; };
    q.token = [] { return umgebung("VOKAMI_TOKEN"); };
    q.geraeteID = [] { return umgebung("VOKAMI_GERAETE_ID"); };
    q.deepgramKey = [] { return umgebung("VOKAMI_DEEPGRAM_KEY"); };
    q.deepgramBasis = parser.isSet(deepgramBasis) ? QUrl(parser.value(deepgramBasis))
                                                  : DeepgramProtokoll::standardBasis();
    EUStreamClient client(q);
    // Both callbacks are set before starte so that no early text is missed.
    client.onDelta = [](const QString& t) { zeile(QStringLiteral("delta"), t); };
    client.onSegment = [](const QString& t) { zeile(QStringLiteral("segment"), t); };
    // The last argument is true unless --dsgvo was given. A refusal returns here, before any event
    // loop starts.
    if (!client.starte(parser.value(vokabular), parser.value(sprache), !parser.isSet(dsgvo))) {
        zeile(QStringLiteral("fehler"), QStringLiteral("keine brauchbare Stream-Adresse"));
        return 1;
    }
    // The coroutine receives its own copy of the samples, and pacing is on unless --ohne-takt was
    // given.
    QTimer::singleShot(0, &app, [&] { streame(client, wav->pcm, !parser.isSet(ohneTakt), &code); });
    app.exec();
    return code;
}
