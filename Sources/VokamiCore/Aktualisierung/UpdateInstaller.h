#pragma once

#include "VokamiCore/Aktualisierung/Bereitstellung.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class Planer;

// The switch to an unpacked, verified version: waits until no dictation runs (so none is
// lost), switches atomically, logs, and hands the new program to the relaunch. Main thread.
class UpdateInstaller : public QObject {
    Q_OBJECT
public:
    UpdateInstaller(Planer& planer, std::function<bool()> beschaeftigt,
                    std::function<void(const QString& programm)> neustart,
                    QObject* parent = nullptr);

    // True when switched and the relaunch was asked for; false (logged) when the switch
    // failed and the installed version is as it was.
    QCoro::Task<bool> installiere(std::unique_ptr<Bereitstellung> ziel, QString version);

    static constexpr int pruefAbstandMs = 500;

private:
    Planer& planer_;
    std::function<bool()> beschaeftigt_;
    std::function<void(const QString&)> neustart_;
};
