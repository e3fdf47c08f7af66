#include "Plattform/Unix/Prozessende.h"
#include "Vokami/Programm.h"

int main(int argc, char** argv) {
    const int code = Programm::laufe(argc, argv,
                                     {QStringLiteral(VOKAMI_VERSION),
                                      QStringLiteral(VOKAMI_UPDATE_ARCHIVSCHLUESSEL),
                                      QStringLiteral(VOKAMI_UPDATE_RELEASESCHLUESSEL)});
    // Everything of ours is closed and on disk once the run returns.
    Prozessende::ohneBibliotheksabbau(code);
}
