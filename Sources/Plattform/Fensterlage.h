#pragma once

#include <QObject>
#include <QSize>

#include <memory>
#include <optional>
#include <vector>

// What game mode needs of the window system: whether the front application shows a
// full-screen window, and a signal when that may have changed. Where the window system
// reports every such change, the caller need not look again by itself.
class Fensterlage : public QObject {
    Q_OBJECT
public:
    struct Vordergrund {
        // The window manager's own word: one of the front application's visible windows
        // is in its full-screen state. nullopt when the window manager gives no such word.
        std::optional<bool> vollbild;
        // Outer sizes (frame included) of the front application's visible normal windows,
        // in physical pixels, for judging by size where there is no such word.
        std::vector<QSize> fenster;
    };

    using QObject::QObject;
    ~Fensterlage() override = default;

    virtual Vordergrund vordergrund() = 0;
    // True while every change of what the last vordergrund() saw is signalled; false where
    // a change can go unreported and the caller has to look again from time to time.
    virtual bool meldetJedeAenderung() const { return false; }

signals:
    // The front window, or something vordergrund() reads of it, may have changed.
    void vordergrundGeaendert();
};

// The X11 window list over EWMH; one that knows nothing when there is no X server.
std::unique_ptr<Fensterlage> erzeugeFensterlage(QObject* parent = nullptr);
