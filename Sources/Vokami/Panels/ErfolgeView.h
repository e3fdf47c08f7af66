#pragma once

#include "Vokami/Panels/ErfolgeBild.h"
#include "Vokami/Panels/ErfolgeMaler.h"
#include "Vokami/Panels/PanelKartenView.h"
#include "Vokami/Panels/StatistikKarte.h"

#include <QImage>
#include <QPointer>
#include <QRegion>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <optional>

class StatistikSpeicher;

// The content of the achievements panel. It follows the statistics store while it lives
// and only reads; the close button leaves through onSchliessen, which does nothing until
// the owner sets it. Built without showing it is in its final state (in render mode the
// tall, still card), so it can be painted offscreen. Main thread; its frames are painted
// into an image on a thread of Qt's pool while the main thread waits (Malfaden): a card of
// two dozen tiles makes hundreds of fills a frame, and Qt hands each large one to its pool
// unless it is drawn there.
class ErfolgeView : public PanelKartenView {
    Q_OBJECT
public:
    explicit ErfolgeView(StatistikSpeicher& statistik, QWidget* parent = nullptr);
    ~ErfolgeView() override;

    const ErfolgeBild& bild() const { return bild_; }

protected:
    void paintEvent(QPaintEvent* ereignis) override;
    void showEvent(QShowEvent* ereignis) override;
    void hideEvent(QHideEvent* ereignis) override;

private:
    void folgeStore();
    void aktualisiereZeit();
    // What still moves after the entrance: the statistics strip and the reached tiles.
    QRegion atemBereich() const;
    void pruefeTakt();
    // Whether the card is on its way in at that time.
    bool trittEin(double jetzt) const;
    PanelKarte::Steuerung::Flaechen flaechen() const override;
    Zustand zustand() override;

    QPointer<StatistikSpeicher> statistik_;
    ErfolgeBild bild_;
    QImage frame_; // the frame painted on a pool thread, reused while its size holds
    ErfolgeMaler::Eingangsbilder eingangsbilder_; // the card at rest, while it enters
    StatistikKarte statistikKarte_;
    double eingangStart_ = -1e9;
    double pulsStart_ = -1e9;
    QTimer takt_;     // every frame, while the card enters
    QTimer atemTakt_; // the strip's breath and the tiles' pulse, afterwards
};
