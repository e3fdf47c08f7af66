#pragma once

#include <QImage>
#include <QMap>
#include <QString>
#include <QTemporaryDir>

// Runs the real program in render mode with nothing but its own variables: an empty
// environment (as `env -i`) plus private XDG folders below one directory, no display.
// Each run reports its exit code, standard error and the log lines it added.
class RenderLauf {
public:
    RenderLauf();

    struct Ergebnis {
        int code = -1;
        QString fehlerausgabe;
        QStringList logZeilen; // without the date prefix
    };
    // Waits up to maxMs for the program to end, then kills it. The default holds for the
    // longest series under the sanitizers on a loaded two-core machine; a run that ends
    // sooner returns at once.
    static constexpr int frist = 20 * 60 * 1000;
    Ergebnis starte(const QMap<QString, QString>& variablen, int maxMs = frist);

    // A path below the run's folder.
    QString pfad(const QString& rest) const;
    QString xdg(const char* variable) const;

private:
    QTemporaryDir ordner_;
    qsizetype logGelesen_ = 0;
};
