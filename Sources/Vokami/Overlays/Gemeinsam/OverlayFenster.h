#pragma once

#include "Vokami/Malen/Fensterblende.h"

#include <QPainterPath>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

class Kompositor;

// The window of an overlay: frameless, above other windows, outside the window manager
// (so it never takes the focus and shows on every workspace), transparent for the mouse.
// With a compositor it is translucent; without one it is clipped to the surface's opaque
// shape and the surface draws solid. Fades animate the window opacity.
class OverlayFenster : public QWidget {
    Q_OBJECT
public:
    explicit OverlayFenster(std::shared_ptr<const Kompositor> kompositor);
    ~OverlayFenster() override;

    // Resizes and centres the window horizontally on the primary screen's available area,
    // its bottom edge abstandUnten pixels above that area's bottom. Without a screen the
    // position stays.
    void platziereUnten(QSize groesse, int abstandUnten);
    // Where platziereUnten puts a window of that size on that area.
    static QPoint position(const QRect& verfuegbar, QSize groesse, int abstandUnten);

    // Shown above everything without activation, its opacity to 1: from 0 for a hidden
    // window, from where it stands for one already on screen.
    void blendeEin(int ms);
    // Opacity to 0; fertig runs (on the main thread) only when the fade completes, not
    // when a newer fade replaces it.
    void blendeAus(int ms, std::function<void()> fertig);

    // No compositor at the last check: draw opaque, solid surfaces.
    bool solide() const { return solide_; }
    // Checks the compositor again and clips the window to opakeForm() without one.
    void pruefeKompositor();

    // Whether the frame clock runs: a redraw at up to bilderProSekunde() frames a second.
    bool animiert() const { return takt_.isActive(); }
    int bilderProSekunde() const { return bilderProSekunde_; }

protected:
    // The surface's shape in window coordinates, for the opaque mode.
    virtual QPainterPath opakeForm() const = 0;
    // Whether the surface still moves at that time. Asked after every frame and by
    // pruefeTakt(); the clock only ever runs while the window is visible.
    virtual bool bewegtSich(double jetzt) const;
    // Starts or stops the frame clock as the surface needs it now.
    void pruefeTakt(double jetzt);
    // The frame clock's rate (60 unless set); a running clock keeps running.
    void setzeBildrate(int bilderProSekunde);

    void showEvent(QShowEvent* ereignis) override;
    void hideEvent(QHideEvent* ereignis) override;

private:
    void blende(double ziel, int ms, std::function<void()> fertig);

    std::shared_ptr<const Kompositor> kompositor_;
    Fensterblende blende_{*this};
    QTimer takt_;
    int bilderProSekunde_ = 60;
    bool solide_ = false;
};
