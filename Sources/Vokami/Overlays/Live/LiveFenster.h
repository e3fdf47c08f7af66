#pragma once

#include <QtGlobal>

#include <memory>

class OverlayFenster;

// The window of a live display across its shows: built at a show and torn down when a
// fade-out completes without a newer show in between (the generation count decides). A
// display that goes during its fade-out (its recording session ends soon after the
// release) leaves the window to finish the fade on its own and go then, together with what
// it draws from.
class LiveFenster {
public:
    LiveFenster();
    ~LiveFenster();
    LiveFenster(const LiveFenster&) = delete;
    LiveFenster& operator=(const LiveFenster&) = delete;

    OverlayFenster* get() const;
    // The display's new window; haelt is what it draws from, kept as long as the window.
    void setze(std::unique_ptr<OverlayFenster> fenster, std::shared_ptr<void> haelt);
    // A show: a newer generation, so a running fade-out no longer tears the window down.
    void zeige();
    // Fades the window out over ms, then hides and deletes it (unless a show came first).
    void verstecke(int ms);
    qint64 gen() const;

private:
    struct Zustand;
    std::shared_ptr<Zustand> z_;
};
