// A run of the application's ducking in a process of its own, to be ended from outside:
//   stummschalter_helfer absenken <prozent>  -> lowers, prints "abgesenkt", runs until
//                                              SIGTERM/SIGINT and restores on the way out
//   stummschalter_helfer start               -> the start-up clean-up only, "fertig"
#include "Plattform/Unix/Beendigungssignale.h"
#include "VokamiCore/Audio/Lautstaerke.h"
#include "VokamiCore/Audio/Stummschalter.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    Beendigungssignale signale;
    Stummschalter stummschalter(erzeugeLautstaerke());
    stummschalter.raeumeAuf();
    if (args.size() == 2 && args[1] == QLatin1String("start")) {
        std::puts("fertig");
        return 0;
    }
    if (args.size() != 3 || args[1] != QLatin1String("absenken")) return 64;
    stummschalter.absenken(args[2].toInt());
    std::puts(stummschalter.istAbgesenkt() ? "abgesenkt" : "unveraendert");
    std::fflush(stdout);
    return app.exec();
}
