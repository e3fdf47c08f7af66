#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

// Fixed delays of the pipeline ("0.6 s later") go through one scheduler so tests can
// run them on a fake clock. A planned step is never cancelled; it is dropped only when
// its context object is gone, and it re-checks state itself when it runs.
class Planer {
public:
    virtual ~Planer() = default;
    virtual void plane(int ms, QObject* kontext, std::function<void()> schritt) = 0;
};

// Production: QTimer::singleShot on the context's thread.
class QtPlaner final : public Planer {
public:
    void plane(int ms, QObject* kontext, std::function<void()> schritt) override;
};

// The production scheduler shared by the clients that were given none.
Planer& standardPlaner();
