/*
 * Looks through a fixed list of sound settings programs in order of preference and starts the
 * first one found on PATH as a detached process.
 */
#include "Plattform/Unix/Toneinstellungen.h"

#include <QProcess>
#include <QStandardPaths>

namespace Toneinstellungen {

std::optional<Aufruf> finde() {
    struct Kandidat {
        const char* programm;
        const char* argument;
    };
    static constexpr Kandidat kandidaten[] = {
        {"gnome-control-center", "sound"},
        {"systemsettings", "kcm_pulseaudio"},
        {"pavucontrol", nullptr},
    };
    for (const Kandidat& k : kandidaten) {
        const QString pfad = QStandardPaths::findExecutable(QString::fromLatin1(k.programm));
        if (pfad.isEmpty()) continue;
        Aufruf a{pfad, {}};
        // A null argument means the program is started with an empty argument list, as for
        // pavucontrol.
        if (k.argument) a.argumente << QString::fromLatin1(k.argument);
        return a;
    }
    return std::nullopt;
}

bool oeffne() {
    const auto aufruf = finde();
    return aufruf && QProcess::startDetached(aufruf->programm, aufruf->argumente);
}

} // namespace Toneinstellungen
