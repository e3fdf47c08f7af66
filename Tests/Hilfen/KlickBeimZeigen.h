#pragma once

#include <QPoint>
#include <QSize>

#include <atomic>
#include <thread>

struct _XDisplay;

// An X client of its own that clicks into a window the moment it is mapped: it watches the
// root for override-redirect windows of one size and, on each one's MapNotify, clicks at a
// point inside it (XTest), before the test's own thread looks at anything. Whether the
// click came early enough is for the program under test to tell (its log). Runs on a thread
// of its own until destroyed.
class KlickBeimZeigen {
public:
    // groesse: the window's size; punkt: where in it to click.
    KlickBeimZeigen(QSize groesse, QPoint punkt);
    ~KlickBeimZeigen();
    KlickBeimZeigen(const KlickBeimZeigen&) = delete;
    KlickBeimZeigen& operator=(const KlickBeimZeigen&) = delete;

    bool bereit() const { return d_ != nullptr; }
    // Clicks made so far.
    int klicks() const { return klicks_.load(); }

private:
    void laufe();

    _XDisplay* d_ = nullptr;
    QSize groesse_;
    QPoint punkt_;
    std::atomic<bool> ende_{false};
    std::atomic<int> klicks_{0};
    std::thread faden_;
};
