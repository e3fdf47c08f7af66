#pragma once

#include <QPoint>
#include <QPointF>
#include <QWidget>

#include <optional>

// Moves a window by hand while the left button is held on its header: floating panels
// bypass the window manager, so its own move does not reach them.
class HandZieher {
public:
    void beginne(const QWidget& w, QPointF global) {
        anfang_ = global.toPoint() - w.window()->pos();
    }
    // True while a drag runs (the move is then the drag's, nothing else's).
    bool bewege(QWidget& w, QPointF global) const {
        if (!anfang_) return false;
        w.window()->move(global.toPoint() - *anfang_);
        return true;
    }
    // True when a drag ended here (the release belongs to it).
    bool beende() {
        const bool lief = anfang_.has_value();
        anfang_.reset();
        return lief;
    }

private:
    std::optional<QPoint> anfang_; // pointer offset in the window
};
