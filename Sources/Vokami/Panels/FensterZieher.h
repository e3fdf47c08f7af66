#pragma once

#include <QWidget>

// An invisible area behind a floating panel's header: pressing the mouse on it lets the
// window manager move the whole window with the pointer. Without a window it does nothing.
class FensterZieher : public QWidget {
    Q_OBJECT
public:
    explicit FensterZieher(QWidget* parent = nullptr);

protected:
    void mousePressEvent(QMouseEvent* ereignis) override;
};
