#pragma once

#include <QWidget>

#include <functional>

// A fixed-size widget whose whole look is one painter function of its rectangle, so the
// same drawing serves the window, tests and pictures.
class Malfeld : public QWidget {
    Q_OBJECT
public:
    using Maler = std::function<void(QPainter&, const QRectF&)>;

    Malfeld(QSize groesse, Maler maler, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* ereignis) override;

private:
    Maler maler_;
};
