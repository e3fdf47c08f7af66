#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QLocalServer;
class QLocalSocket;

// How a second start reaches the running program: the running one listens on the socket
// of its single-instance lock (EinzelInstanz, an abstract unix socket); a second start
// sends one fixed request there and exits. Both sides check that the other runs as the
// same user, since an abstract socket has no file rights. On desktops without a tray this
// is how the status panel opens. Main thread.
class InstanzRuf : public QObject {
    Q_OBJECT
public:
    explicit InstanzRuf(QObject* parent = nullptr);
    ~InstanzRuf() override;

    // Starts answering on the lock's listening socket (a copy of the descriptor is taken).
    // False when that cannot be done (logged).
    bool lausche(int deskriptor);
    // From the second start: asks the program that holds the lock `name` to open its
    // panel. False when nothing of this user listens there.
    static bool rufe(const QString& name);

    // Runs for each valid request; anything else on the socket is ignored.
    std::function<void()> beiRuf;

private:
    void nimmAn();

    std::unique_ptr<QLocalServer> server_;
};
