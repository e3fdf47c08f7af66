#pragma once

#include <QString>

#include <memory>

// Short event sounds. Each sound's playback ends with the sound: nothing stays open on
// the sound server between sounds. A sound still playing restarts; a sound that cannot
// be played is skipped without a message. Main thread.
class Klangspieler {
public:
    virtual ~Klangspieler() = default;
    // datei: a WAV file (a Qt resource path is fine); empty: the desktop sound theme's
    // sound of that name.
    virtual void spiele(const QString& name, const QString& datei) = 0;
};

// libcanberra; a player that plays nothing when it is not available.
std::unique_ptr<Klangspieler> erzeugeKlangspieler();
