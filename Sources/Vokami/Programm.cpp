#include "Vokami/Programm.h"

#include "VokamiCore/DateiLog.h"
#include "VokamiCore/EinzelInstanz.h"
#include "VokamiCore/Netzwerk.h"
#include "VokamiCore/SchluesselTresor.h"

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
    SchluesselTresor::installiere(erzeugeGeheimnisSpeicher());
    Netzwerk::geteilt().starte();
    const int code = app.exec();
    SchluesselTresor::installiere(nullptr);
    return code;
}
