#pragma once

#include "VokamiCore/Verarbeitung/WortDiff.h"

#include <QList>
#include <QString>

#include <memory>

class HUDModel;
class LiveAnzeige;

// What the coordinator shows and plays: the HUD, the live transcript display, the word
// diff and the sounds. Main thread.
class Anzeigen {
public:
    virtual ~Anzeigen() = default;

    virtual HUDModel& hud() = 0;
    virtual void zeigeHUD() = 0;
    virtual void versteckeHUD() = 0;
    // Not shown yet.
    virtual std::shared_ptr<LiveAnzeige> baueLiveAnzeige(const QString& stil) = 0;
    virtual void zeigeDiff(const QList<WortDiff::Segment>& segmente, double dauer) = 0;
    // Takes a shown diff off the screen at once; harmless when none shows.
    virtual void schliesseDiff() = 0;
    // A sound by name; a sound still playing restarts. A missing one is skipped.
    virtual void spiele(const QString& name) = 0;
};
