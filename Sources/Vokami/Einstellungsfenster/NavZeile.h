#pragma once

#include "Vokami/Einstellungsfenster/Kategorie.h"
#include "Vokami/Malen/Uebergang.h"

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

#include <functional>

class QPainter;

// One row of the settings sidebar: the page's pictogram and title, the shown page marked
// in the accent with a bar at the leading edge, inactive rows tinted while the pointer is
// over them (fading over 0.1 s; at once in render mode). A click anywhere in the row calls
// tippen once.
class NavZeile : public QWidget {
    Q_OBJECT
public:
    NavZeile(Kategorie kategorie, QWidget* parent = nullptr);

    void setzeAktiv(bool aktiv);
    bool aktiv() const { return aktiv_; }
    Kategorie kategorie() const { return kategorie_; }
    bool hover() const { return hover_.ziel(); }

    std::function<void()> tippen = [] {};

    // Draws a row of size groesse; hover is the tint's strength (0…1).
    static void male(QPainter& p, QSizeF groesse, Kategorie kategorie, bool aktiv, double hover);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* ereignis) override;
    void enterEvent(QEnterEvent* ereignis) override;
    void leaveEvent(QEvent* ereignis) override;
    void mousePressEvent(QMouseEvent* ereignis) override;
    void mouseReleaseEvent(QMouseEvent* ereignis) override;

private:
    void setzeHover(bool an);
    double jetzt() const;

    Kategorie kategorie_;
    bool aktiv_ = false;
    bool gedrueckt_ = false;
    Uebergang hover_;
    QElapsedTimer uhr_;
    QTimer bild_;
};
