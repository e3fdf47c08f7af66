// A capture client in a process of its own, ending the way the program does. Talks line by line on
// stdin/stdout:
//   aufnahme_helfer liste              -> "geraet <uid>\t<name>" lines, "standard <uid>"
//   aufnahme_helfer aufnahme <uid> <pcm-datei>
//       -> "bereit", then "bytes <n>" after every chunk; on the line "stopp" on stdin it
//          stops, writes the PCM and answers "chunks <size> <size> …"
//       -> "fehler <text>" (exit code 2) when the capture does not start
#include "Plattform/AudioRecorder.h"
#include "Plattform/MikrofonFehler.h"
#include "Plattform/Mikrofone.h"
#include "Plattform/Unix/Prozessende.h"

#include <QCoreApplication>
#include <QFile>
#include <QSocketNotifier>
#include <QTextStream>

#include <cstdio>
#include <mutex>
#include <unistd.h>

namespace {
void zeile(const QString& text) {
    std::fputs((text + QLatin1Char('\n')).toUtf8().constData(), stdout);
    std::fflush(stdout);
}
int laufe(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() >= 2 && args[1] == QLatin1String("liste")) {
        auto mikrofone = erzeugeMikrofone();
        for (const Mikrofon& m : mikrofone->liste())
            zeile(QStringLiteral("geraet ") + m.uid + QLatin1Char('\t') + m.name);
        zeile(QStringLiteral("standard ") + mikrofone->standardUID());
        return 0;
    }
    if (args.size() != 4 || args[1] != QLatin1String("aufnahme")) return 64;

    std::mutex sperre;
    QByteArray pcm;
    QStringList groessen;
    auto recorder = erzeugeAudioRecorder();
    recorder->onChunk = [&](const QByteArray& chunk) {
        qsizetype gesamt = 0;
        {
            std::lock_guard g(sperre);
            pcm += chunk;
            groessen << QString::number(chunk.size());
            gesamt = pcm.size();
        }
        zeile(QStringLiteral("bytes ") + QString::number(gesamt));
    };
    try {
        recorder->starte(args[2]);
    } catch (const MikrofonFehler& e) {
        zeile(QStringLiteral("fehler ") + QString::fromStdString(e.what()));
        return 2;
    }
    zeile(QStringLiteral("bereit"));

    QSocketNotifier eingabe(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&eingabe, &QSocketNotifier::activated, &app, [&] {
        char puffer[64];
        const ssize_t n = ::read(STDIN_FILENO, puffer, sizeof puffer);
        if (n <= 0 || QByteArray(puffer, n).contains("stopp")) {
            eingabe.setEnabled(false);
            recorder->stoppe();
            QFile datei(args[3]);
            datei.open(QIODevice::WriteOnly);
            std::lock_guard g(sperre);
            datei.write(pcm);
            datei.close();
            zeile(QStringLiteral("chunks ") + groessen.join(QLatin1Char(' ')));
            app.quit();
        }
    });
    return app.exec();
}

} // namespace

int main(int argc, char** argv) {
    Prozessende::ohneBibliotheksabbau(laufe(argc, argv));
}
