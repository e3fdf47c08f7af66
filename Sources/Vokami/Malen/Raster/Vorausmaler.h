#pragma once

#include <QSemaphore>

#include <exception>
#include <functional>

// Paints on a thread of Qt's pool while the caller goes on: an animation draws its next frame
// there while the window shows the current one, so a frame's tick only takes a finished
// image and the main thread neither waits for the painting nor wakes when it ends. One
// painting at a time; whatever it paints belongs to it until warte returns. Used from one
// thread; the destructor waits for a painting still running.
class Vorausmaler {
public:
    Vorausmaler() = default;
    Vorausmaler(const Vorausmaler&) = delete;
    Vorausmaler& operator=(const Vorausmaler&) = delete;
    ~Vorausmaler();

    // Starts malen on a reserved pool thread, at once even when long jobs fill the pool;
    // first waits for the painting before, if one runs.
    void beginne(std::function<void()> malen);

    // Waits for the painting begun last, if one is open; true when one was. An exception
    // thrown by it reaches the caller here.
    bool warte();

private:
    std::function<void()> malen_;
    QSemaphore fertig_;
    std::exception_ptr fehler_;
    bool offen_ = false;
};
