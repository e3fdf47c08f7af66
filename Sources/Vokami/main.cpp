#include "Vokami/Programm.h"

int main(int argc, char** argv) {
    return Programm::laufe(argc, argv,
                           {QStringLiteral(VOKAMI_VERSION),
                            QStringLiteral(VOKAMI_UPDATE_ARCHIVSCHLUESSEL),
                            QStringLiteral(VOKAMI_UPDATE_RELEASESCHLUESSEL)});
}
