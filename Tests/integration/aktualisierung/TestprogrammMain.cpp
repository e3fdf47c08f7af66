#include "Vokami/Programm.h"

#include <QByteArray>

// The program with keys made in the build tree, for the end-to-end update test. Tests run
// as root in containers, so the root refusal is lifted here and only here.
int main(int argc, char** argv) {
    Programm::Bauwerte bau;
    bau.version = QStringLiteral("1.0.0");
    bau.archivSchluessel =
        QString::fromLatin1(QByteArray::fromHex(TEST_ARCHIVSCHLUESSEL_HEX).toBase64());
    bau.releaseSchluessel =
        QString::fromLatin1(QByteArray::fromHex(TEST_RELEASESCHLUESSEL_HEX).toBase64());
    bau.updateAlsRoot = true;
    return Programm::laufe(argc, argv, bau);
}
