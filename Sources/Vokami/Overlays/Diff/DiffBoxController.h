#pragma once

#include "VokamiCore/Verarbeitung/WortDiff.h"

#include <QObject>
#include <QPoint>
#include <QRect>

#include <memory>

class DiffBoxView;
class Kompositor;
class Planer;

// Shows the word diff of a clean-up for a few seconds in a click-through panel near the
// bottom of the primary screen. A show while shown replaces the content and restarts the
// time; hiding lets go of the panel before fading it out, so a later show builds a new one.
class DiffBoxController : public QObject {
    Q_OBJECT
public:
    DiffBoxController(Planer& planer, std::shared_ptr<const Kompositor> kompositor = {});
    ~DiffBoxController() override;

    // frei: a part of the screen the panel's card keeps clear of (another overlay's text),
    // empty for none.
    void zeige(const QList<WortDiff::Segment>& segmente, double dauer, const QRect& frei = {});
    // Moves a shown panel up as far as its card must go to keep clear of frei; it never
    // moves down while shown.
    void halteFrei(const QRect& frei);
    void verstecke();
    // Takes the panel off the screen at once, without a fade: the next recording's HUD
    // and live display show where it stands.
    void schliesse();

    DiffBoxView* fenster() const { return fenster_.get(); }
    bool ausblenderAusstehend() const { return ausblender_ != 0; }

    // Where a panel of that size with that card (in panel coordinates) stands on the
    // available area: centred, abstandUnten above the bottom, and higher where its card
    // would come closer than abstandFrei to frei.
    static QPoint position(const QRect& verfuegbar, QSize panel, const QRectF& karte,
                           const QRect& frei);

    static constexpr int einblendMs = 300;
    static constexpr int ausblendMs = 450;
    static constexpr int abstandUnten = 200;
    static constexpr int abstandFrei = 8;

private:
    Planer& planer_;
    std::shared_ptr<const Kompositor> kompositor_;
    std::unique_ptr<DiffBoxView> fenster_;
    // The pending hide: a planned step runs only while it is still the current one.
    quint64 ausblender_ = 0;
    quint64 ausblenderZaehler_ = 0;
};
