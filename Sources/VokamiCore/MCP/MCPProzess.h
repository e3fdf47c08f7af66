#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>

// The child process of one tool server: its command line runs under the user's login
// shell ("-lc"), standard input and output are pipes, standard error is discarded, and
// the server gets a process group of its own so that ending it ends everything it
// started. Lives and reports on the main thread; output chunks arrive in order.
class MCPProzess {
public:
    virtual ~MCPProzess() = default; // a group still alive is killed here

    // Launches once; false when the shell cannot be started (fehlerText() says why; once it
    // has exited, why it could not run, when that is known).
    virtual bool starte(const QString& befehl) = 0;
    virtual QString fehlerText() const = 0;
    // False when the bytes cannot be handed to the child (it has gone).
    virtual bool schreibe(const QByteArray& daten) = 0;
    // Closes standard input, gives the server about 2 s to leave, then ends its process
    // group (TERM, then KILL). Returns at once; beiEnde follows.
    virtual void beende() = 0;
    virtual bool laeuft() const = 0;
    // The way it was started no longer fits how it would be started now (its sandbox would
    // be made differently): the registry starts the server anew.
    virtual bool veraltet() const { return false; }

    std::function<void(const QByteArray&)> beiDaten;
    std::function<void()> beiEnde; // the server's process has exited, for whatever reason
};

std::unique_ptr<MCPProzess> erzeugeMCPProzess(); // Linux: MCPShellProzess
