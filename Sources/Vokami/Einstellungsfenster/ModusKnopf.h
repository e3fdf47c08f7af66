#pragma once

#include "Vokami/Malen/Uebergang.h"

#include <QElapsedTimer>
#include <QPainterPath>
#include <QTimer>
#include <QWidget>

#include <functional>

class QPainter;

// A large selectable tile: an outlined icon (glowing in the accent when selected) above a
// short title, on a tinted rounded fill with a rim. Changes of the selection fade over
// 0.15 s (at once in render mode). A click runs aktion, also on the selected tile.
class ModusKnopf : public QWidget {
    Q_OBJECT
public:
    using Icon = std::function<QPainterPath(const QRectF&)>;

    ModusKnopf(Icon icon, QString titel, QWidget* parent = nullptr);

    void setzeAktiv(bool aktiv);
    bool aktiv() const { return aktiv_.ziel(); }
    const QString& titel() const { return titel_; }
    const Icon& symbol() const { return icon_; }

    std::function<void()> aktion = [] {};

    // Draws a tile of size groesse; aktiv is the selection's strength (0…1).
    static void male(QPainter& p, QSizeF groesse, const Icon& icon, const QString& titel,
                     double aktiv);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* ereignis) override;
    void mousePressEvent(QMouseEvent* ereignis) override;
    void mouseReleaseEvent(QMouseEvent* ereignis) override;
    void keyPressEvent(QKeyEvent* ereignis) override;

private:
    double jetzt() const;

    Icon icon_;
    QString titel_;
    Uebergang aktiv_;
    bool gedrueckt_ = false;
    QElapsedTimer uhr_;
    QTimer bild_;
};
