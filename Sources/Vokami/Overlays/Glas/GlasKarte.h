#pragma once

#include <QColor>
#include <QRectF>
#include <QWidget>

class QPainter;

// The card background of the settings window: rounded, with a one-point rim. With the
// glass effect on it is a faint white veil over the glass; off, the solid card colour.
// The tint matters only where a system glass exists, so not here.
class GlasKarte : public QWidget {
    Q_OBJECT
public:
    GlasKarte(double radius, QColor tint, QWidget* parent = nullptr);

    // Draws a card into r; reads nothing itself.
    static void male(QPainter& p, const QRectF& r, double radius, const QColor& tint,
                     bool glasEffektAktiv);

protected:
    // Reads the setting glasEffektAktiv at every paint.
    void paintEvent(QPaintEvent* ereignis) override;

private:
    double radius_;
    QColor tint_;
};
