#pragma once

#include "VokamiCore/Audio/Lautstaerke.h"

#include <QString>

#include <memory>
#include <optional>
#include <vector>

// Lowers the default output while the user dictates and puts it back afterwards. At
// most one change is outstanding: a second lowering while lowered does nothing, so
// overlapping recordings never overwrite the first saved state.
//
// The saved state is also kept in a small file until it is restored, so that a run that
// ends without restoring (a crash, a kill) does not leave the user's sound lowered: the
// next start puts it back if the device still has exactly the value we set. When that file
// cannot be written (a full disk), the output is not lowered at all: a change nothing could
// undo after a crash is worse than none. Main thread only.
class Stummschalter {
public:
    explicit Stummschalter(std::unique_ptr<Lautstaerke> ausgabe,
                           QString zustandsdatei = standardZustandsdatei());
    ~Stummschalter(); // restores

    Stummschalter(const Stummschalter&) = delete;
    Stummschalter& operator=(const Stummschalter&) = delete;

    // To `prozent` of full volume; 0 mutes a device without volume control. Above 99
    // nothing is touched.
    void absenken(int prozent);
    // Puts the saved state back, once; a no-op when nothing is saved.
    void wiederherstellen();
    // At start-up: undoes a lowering a previous run left behind.
    void raeumeAuf();

    bool istAbgesenkt() const { return vorher_.has_value(); }

    static QString standardZustandsdatei(); // $XDG_STATE_HOME/vokami/stummschalter.json

private:
    struct Vorher {
        QString geraet;
        bool stummModus = false;     // false: volume was lowered; true: mute was set
        std::vector<double> kanaele; // volume before
        std::vector<double> gesetzt; // volume we set
        bool warStumm = false;       // mute flag before
    };

    // Empty on success, else why the file could not be written (the old one is kept).
    QString speichere(const Vorher& v);
    std::optional<Vorher> ladeDatei() const;
    void loescheDatei();
    bool stelleHer(const Vorher& v);

    std::unique_ptr<Lautstaerke> ausgabe_;
    QString datei_;
    std::optional<Vorher> vorher_;
};
