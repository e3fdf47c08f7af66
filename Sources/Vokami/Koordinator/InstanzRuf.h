#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QLocalServer;

// How a second start reaches the running program: the running one listens on a local
// socket in the private runtime folder (mode 0700, so only the same user can connect);
// a second start sends one fixed request and exits. On desktops without a tray this is
// how the status panel opens. Main thread.
class InstanzRuf : public QObject {
    Q_OBJECT
public:
    explicit InstanzRuf(QString pfad = standardPfad(), QObject* parent = nullptr);
    ~InstanzRuf() override;

    static QString standardPfad();

    // Starts listening; a socket a crashed run left behind is replaced. False when the
    // socket cannot be made (logged).
    bool lausche();
    // From the second start: asks the running program to open its panel. False when
    // nothing listens.
    static bool rufe(const QString& pfad = standardPfad());

    // Runs for each valid request; anything else on the socket is ignored.
    std::function<void()> beiRuf;

private:
    void nimmAn();

    QString pfad_;
    std::unique_ptr<QLocalServer> server_;
};
