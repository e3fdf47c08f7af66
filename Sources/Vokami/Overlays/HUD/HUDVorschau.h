#pragma once

#include "Vokami/Malen/Raster/Ebene.h"
#include "Vokami/Malen/Raster/Vorausmaler.h"
#include "Vokami/Malen/Zwischenbild.h"
#include "Vokami/Overlays/HUD/HUDAltViz.h"
#include "VokamiCore/Einstellungen/HUDStil.h"

#include <QColor>
#include <QImage>
#include <QTimer>
#include <QWidget>

#include <optional>

// A live preview of the HUD's level visualisation for the settings: the chosen style in
// the chosen colour and scale, with a simulated level and a morph that swings between the
// wave look and the ring look. It draws through the same painters as the HUD and keeps
// only the images of what stays still between frames (plate, outline, the clip's coverage,
// the energy style's centre glow). It animates at 15 frames a second in every style, only
// while it is visible in the window in front; elsewhere it keeps its last frame and
// repaints only for a changed value. Standing on a window's glass surface with nothing
// painted between, it paints that surface's colour itself and is opaque: a frame then
// covers the preview's whole area, and only that, and is drawn into an image of its own as
// the HUD's frames are (its passes on a pool thread, its dots straight into pixels), then
// copied onto the window. While it animates, each frame is drawn on a pool thread during
// the frame before, for the time it will be shown: a tick only copies it.
// Tests that compare the window with the painter's picture pin the preview's clock with
// VOKAMI_VORSCHAU_ZEIT (seconds); the frames go on, each at that time.
class HUDVorschau final : public QWidget {
    Q_OBJECT
public:
    HUDVorschau(HUDStil stil, QColor farbe, double groesse, QWidget* parent = nullptr);

    HUDStil stil() const { return stil_; }
    QColor farbe() const { return farbe_; }
    double groesse() const { return groesse_; }
    void setzeGroesse(double groesse);
    void setzeStil(HUDStil stil);
    void setzeFarbe(const QColor& farbe);
    bool animiert() const { return takt_.isActive(); }
    // Milliseconds between its frames while it animates.
    int bildIntervall() const { return takt_.interval(); }

    // The style a settings text names; "energie" when it names none.
    static HUDStil stilAus(const QString& rohwert);

    static constexpr int hoehe = 130;
    static constexpr double eckRadius = 12;

    // The simulated inputs at a time (seconds of the preview's clock).
    static double level(double t);    // 0.32…0.66, period about 2.7 s
    static double progress(double t); // 0 wave … 1 ring, period about 10.5 s

    // Milliseconds between frames: 15 a second, smooth enough for a look that only swings.
    static constexpr int bildIntervallMs = 66;

    // The colour it paints beneath itself: the glass surface's it stands on, as that surface
    // is now, or clear.
    QColor grund() const { return deckenderGrund().value_or(Qt::transparent); }
    // The time of the frame it paints now, or that many seconds later.
    double zeit(double spaeter = 0) const;

    // The images kept from frame to frame by whoever paints the frames.
    struct Zwischenbilder {
        Zwischenbild platte;
        Zwischenbild rand;
        Zwischenbild glut;
        Zwischenbild ecken; // the plate's rounded corners over an opaque ground
        // The plate's colour inside over an opaque ground, and that ground.
        QColor plattenGrund;
        QColor plattenFarbe;
        Ebene::Maske form;
    };

    // One frame into a rectangle of the given size at the origin, over a ground of that
    // colour (the surface beneath; clear for none).
    static void male(QPainter& p, QSizeF bereich, HUDStil stil, const QColor& farbe, double groesse,
                     double t);
    static void male(QPainter& p, QSizeF bereich, HUDStil stil, const QColor& farbe, double groesse,
                     double t, Zwischenbilder& zwischen, const QColor& grund = Qt::transparent);

protected:
    void paintEvent(QPaintEvent* ereignis) override;
    void showEvent(QShowEvent* ereignis) override;
    void hideEvent(QHideEvent* ereignis) override;
    bool event(QEvent* ereignis) override;

private:
    // What a frame over an opaque ground is drawn from, besides its time.
    struct Bildwerte {
        HUDStil stil;
        QColor farbe;
        double groesse;
        QSize flaeche;
        double dpr;
        QColor grund;
        bool operator==(const Bildwerte&) const = default;
    };

    void pruefeTakt();
    // The opaque colour of the glass surface it stands on, if it stands on one.
    std::optional<QColor> deckenderGrund() const;
    void pruefeGrund();
    // Draws a frame into bild over the opaque ground.
    void maleBild(QImage& bild, const Bildwerte& werte, double t);

    HUDStil stil_;
    QColor farbe_;
    double groesse_;
    QTimer takt_;
    Zwischenbilder zwischen_;
    QImage bild_; // the frame over an opaque ground
    // The next frame, drawn ahead while the preview animates, and what it was drawn from.
    QImage naechstes_;
    std::optional<Bildwerte> naechsteWerte_;
    bool imTakt_ = false; // a paint that a tick asked for
    // The preview's clock starts here: seconds since 2001 are so large that every sine of
    // them took the slow path of argument reduction, frame after frame.
    double nullpunkt_;
    std::optional<double> stehendeZeit_;
    // Last: gone first, so a frame still being drawn ends before what it draws into.
    Vorausmaler voraus_;
};
