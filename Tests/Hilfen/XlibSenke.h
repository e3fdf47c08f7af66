#pragma once

#include <QString>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

struct _XDisplay;

// A plain Xlib window on its own connection and thread that records what it is typed:
// the text as an Xlib client would build it from the keysyms, and every key press with
// its modifier state. Tells apart what our injector delivers from what a toolkit makes.
class XlibSenke {
public:
    struct Taste {
        unsigned long keysym;
        unsigned int zustand; // modifier state at the press
    };

    XlibSenke();
    ~XlibSenke();
    XlibSenke(const XlibSenke&) = delete;
    XlibSenke& operator=(const XlibSenke&) = delete;

    bool laeuft() const { return fenster_ != 0; }
    quint64 fenster() const { return fenster_; }
    QString text() const;
    std::vector<Taste> tasten() const;
    void leere();

private:
    void laufe();

    _XDisplay* d_ = nullptr;
    quint64 fenster_ = 0;
    mutable std::mutex sperre_;
    QString text_;
    std::vector<Taste> tasten_;
    std::atomic<bool> ende_{false};
    std::thread faden_;
};
