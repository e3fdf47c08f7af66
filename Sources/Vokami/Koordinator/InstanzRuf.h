#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class Planer;
class QSocketNotifier;

// How a second start reaches the running program: the running one listens on the socket
// of its single-instance lock (EinzelInstanz, a socket file in the private settings
// folder); a second start sends one fixed request there and exits. The folder keeps other
// users out; both sides still check that the other runs as the same user. A foreign
// connection that gets through all the same costs an accept and a close, nothing more:
// such refusals are counted and logged at most once a minute. On desktops without a tray
// this is how the status panel opens. Main thread.
class InstanzRuf : public QObject {
    Q_OBJECT
public:
    static constexpr int protokollAbstandMs = 60000;

    explicit InstanzRuf(QObject* parent = nullptr);
    // `planer` spaces the refusal lines (tests: a fake clock).
    explicit InstanzRuf(Planer& planer, QObject* parent = nullptr);
    ~InstanzRuf() override;

    // Starts answering on the lock's listening socket (a copy of the descriptor is taken).
    // False when that cannot be done (logged).
    bool lausche(int deskriptor);
    // From the second start: asks the program that listens on the socket file `name`
    // (EinzelInstanz::name) to open its panel. False when nothing of this user listens there.
    static bool rufe(const QString& name);

    // Runs for each valid request; anything else on the socket is ignored.
    std::function<void()> beiRuf;

private:
    void nimmAn();
    void bedieneEigene(int fd);
    void zaehleAbweisung();
    void protokolliereAbweisungen();

    Planer& planer_;
    int fd_ = -1;
    std::unique_ptr<QSocketNotifier> melder_;
    qint64 abgewiesen_ = 0;   // refusals not logged yet
    bool gedrosselt_ = false; // a line went out within the last minute
};
