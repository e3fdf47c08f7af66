#pragma once

#include <QtGlobal>

#include <memory>

// An outside X client that counts the frames a window shows: every change of its pixels
// (Damage events, on a connection and a thread of its own), those the server stamps within a
// few milliseconds of each other taken as one frame, as one repaint of several parts is.
class BildZeuge {
public:
    explicit BildZeuge(quint64 fenster);
    ~BildZeuge();
    BildZeuge(const BildZeuge&) = delete;
    BildZeuge& operator=(const BildZeuge&) = delete;

    bool beobachtet() const;
    // The frames seen so far.
    qint64 bilder() const;

private:
    struct Zustand;
    std::unique_ptr<Zustand> z_;
};
