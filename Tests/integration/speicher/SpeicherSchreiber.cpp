// Writes the suite given as first argument in an endless loop, so a test can kill it
// mid-write. "bestaetigt" (second argument) waits for each change to be on disk and then
// prints its counter; otherwise changes come as fast as they can and each counter is
// printed when set, so the writer thread has queued snapshots to coalesce. SIGTERM ends the
// loop after the change being made and returns from main, printing "ende <counter>".
#include "VokamiCore/Einstellungen/Speicher.h"

#include <QCoreApplication>

#include <atomic>
#include <csignal>
#include <cstdio>

namespace {
std::atomic<bool> beenden{false};
}

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 2) return 2;
    const bool bestaetigt = argc > 2 && qstrcmp(argv[2], "bestaetigt") == 0;
    std::signal(SIGTERM, [](int) { beenden = true; });
    auto s = Speicher::oeffne(QString::fromLocal8Bit(argv[1]));
    const QString ballast(20000, QChar(u'x'));
    // Counting on from what is stored, so a kill loop over one suite sees the counter grow.
    for (qint64 i = s->ganzzahlObjekt(QStringLiteral("zaehler")).value_or(0) + 1;; ++i) {
        // One change, so every snapshot holds both.
        s->setzeAlle({{QStringLiteral("ballast"), ballast + QString::number(i)},
                      {QStringLiteral("zaehler"), i}});
        if (bestaetigt) Speicher::warteAufSchreiber();
        if (beenden) {
            std::printf("ende %lld\n", static_cast<long long>(i));
            return 0; // the writer still writes what is queued
        }
        std::printf("%lld\n", static_cast<long long>(i));
        std::fflush(stdout);
    }
}
