#pragma once

#include <QColor>
#include <QWidget>

// The logo of the account window: the orb stroked in the accent colour at line width 2,
// round caps and joins, with a glow of radius 8 around it.
class OrbLogo : public QWidget {
    Q_OBJECT
public:
    explicit OrbLogo(QColor farbe, QWidget* parent = nullptr);

    static void male(QPainter& p, const QRectF& r, const QColor& farbe);

protected:
    void paintEvent(QPaintEvent* ereignis) override;

private:
    QColor farbe_;
};
