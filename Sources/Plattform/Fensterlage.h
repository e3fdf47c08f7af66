#pragma once

#include <QObject>
#include <QSize>

#include <memory>
#include <vector>

// What game mode needs of the window system: the sizes of the front application's
// visible windows and a signal when the front window changes.
class Fensterlage : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~Fensterlage() override = default;

    // Outer sizes (frame included) of the front application's visible normal windows, in
    // physical pixels; empty when nothing is known.
    virtual std::vector<QSize> vordergrundFenster() = 0;

signals:
    void aktivesFensterGeaendert();
};

// The X11 window list over EWMH; one that knows nothing when there is no X server.
std::unique_ptr<Fensterlage> erzeugeFensterlage(QObject* parent = nullptr);
