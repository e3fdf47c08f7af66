#pragma once

#include "VokamiCore/Aktualisierung/Installation.h"
#include "VokamiCore/Aktualisierung/UpdateAus.h"
#include "VokamiCore/Aktualisierung/UpdateInstaller.h"
#include "VokamiCore/Aktualisierung/UpdateVertrauen.h"
#include "VokamiCore/Grundlagen/Zusage.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

class Planer;
class QNetworkAccessManager;

// What the updater needs from the program.
struct UpdaterDienste {
    std::optional<UpdateVertrauen> vertrauen; // nullopt: built without keys, updater off
    std::unique_ptr<Installation> installation;
    std::function<QUrl()> basis;        // the backend base; its origin is the root
    std::function<bool()> beschaeftigt; // a recording or finalisation is running
    std::function<void(const QString& programm)> neustart;
    Planer* planer = nullptr;
    QNetworkAccessManager* session = nullptr; // nullptr: the shared one
    QString version;                          // the running version
    QString plattform = QStringLiteral("linux-x86_64");
    qint64 archivGrenze = 256LL * 1024 * 1024;
    qint64 versionGrenze = 64 * 1024;
    int versionZeitlimitMs = 8000;  // the whole request
    int archivZeitlimitMs = 120000; // the longest silence of the download
    int archivFristMs = 15 * 60000; // the whole download
};

// The self-updater: asks the backend for the newest version, streams the archive into a
// staging folder, verifies it there, unpacks beside it and switches. Every outcome is one log
// line. One check at a time: a check asked for while one runs gets that one's result. Main
// thread.
class Updater : public QObject {
    Q_OBJECT
public:
    enum class Ergebnis { aktuell, gefunden, fehler };

    explicit Updater(UpdaterDienste dienste, QObject* parent = nullptr);

    // Cleans the install tree up (off the main thread), then one check now and every 12
    // hours; only logs when the updater is off.
    void starteAutomatik();
    // Never throws. `fehler` at once, without a request, while ausGrund() is set.
    QCoro::Task<Ergebnis> pruefeUndAktualisiere();

    const QString& aktuelleVersion() const { return d_.version; }
    // Why self-update is off in this run; nullopt when it is on.
    std::optional<UpdateAus> ausGrund() const;

    static bool istNeuer(const QString& a, const QString& b);
    // scheme://host[:port]/ of the backend base.
    static QUrl wurzel(const QUrl& basis);

    static constexpr int intervallMs = 43'200'000;

private:
    QCoro::Task<Ergebnis> pruefe();
    QCoro::Task<Ergebnis> raeumeAufUndPruefe();

    UpdaterDienste d_;
    UpdateInstaller installer_;
    QTimer timer_;
    std::optional<Zusage<Ergebnis>> laufend_;
};
