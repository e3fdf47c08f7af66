#pragma once

#include <QColor>
#include <QSizeF>
#include <QWidget>

class QPainter;

// A still sheet of the drawn interface icons in one colour on grey 0.06: the logo orb,
// eight small icons, and the two mode icons (data protection, fast) with their labels.
// Nothing in the running program shows it; the render harness paints it.
class IconUebersicht : public QWidget {
    Q_OBJECT
public:
    explicit IconUebersicht(QColor cyan, QWidget* parent = nullptr);

    // The sheet's own size (it does not scale to fit a frame).
    static QSizeF groesse();
    // Paints the sheet centred on mitte.
    static void male(QPainter& p, QPointF mitte, const QColor& cyan);

protected:
    void paintEvent(QPaintEvent* ereignis) override;

private:
    QColor cyan_;
};
