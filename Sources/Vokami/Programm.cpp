#include "Vokami/Programm.h"

#include "Plattform/Lautstaerke.h"
#include "Plattform/Unix/Beendigungssignale.h"
#include "VokamiCore/DateiLog.h"
#include "VokamiCore/EinzelInstanz.h"
#include "VokamiCore/Netzwerk.h"
#include "VokamiCore/SchluesselTresor.h"
#include "VokamiCore/Stummschalter.h"

#include <QApplication>
#include <QTextStream>

#include <csignal>

int Programm::laufe(int argc, char** argv) {
    std::signal(SIGPIPE, SIG_IGN);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("vokami"));
    QApplication::setOrganizationDomain(QStringLiteral("orvane.com"));
    QApplication::setQuitOnLastWindowClosed(false);

    EinzelInstanz instanz;
    if (!instanz.versuche()) {
        QTextStream(stderr) << "Vokami läuft bereits.\n";
        return 1;
    }
    log().schreibe(QStringLiteral("▶︎ Vokami gestartet"));
    // A logout or Ctrl+C ends the event loop normally, so the destructors below run.
    Beendigungssignale signale;
    SchluesselTresor::installiere(erzeugeGeheimnisSpeicher());
    Netzwerk::geteilt().starte();
    // Undoes a lowering a crashed run left behind; restores its own one at the end.
    Stummschalter stummschalter(erzeugeLautstaerke());
    stummschalter.raeumeAuf();
    const int code = app.exec();
    SchluesselTresor::installiere(nullptr);
    return code;
}
