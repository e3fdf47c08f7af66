// Writes the suite given as argument in an endless loop, printing each committed
// counter value, so a test can kill it mid-write.
#include "VokamiCore/Einstellungen/Speicher.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 2) return 2;
    auto s = Speicher::oeffne(QString::fromLocal8Bit(argv[1]));
    const QString ballast(20000, QChar(u'x'));
    for (qint64 i = 1;; ++i) {
        s->setzeText(QStringLiteral("ballast"), ballast + QString::number(i));
        s->setzeGanzzahl(QStringLiteral("zaehler"), i);
        std::printf("%lld\n", static_cast<long long>(i));
        std::fflush(stdout);
    }
}
