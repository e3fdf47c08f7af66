#pragma once

#include <QObject>
#include <QSize>

#include <memory>
#include <optional>
#include <vector>

// What game mode needs of the window system: whether the front application shows a
// full-screen window, and a signal when the front window changes.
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

signals:
    void aktivesFensterGeaendert();
};

// The X11 window list over EWMH; one that knows nothing when there is no X server.
std::unique_ptr<Fensterlage> erzeugeFensterlage(QObject* parent = nullptr);
