#pragma once

#include "Plattform/Mikrofone.h"

#include <QAudioDevice>

#include <optional>

// Input devices from Qt Multimedia; their ids are the sound server's source names.
// Qt 6.4 does not know the server's default source, so that one comes from libpulse.
class QtMikrofone final : public Mikrofone {
public:
    std::vector<Mikrofon> liste() override;
    QString standardUID() override;

    // The attached input device with exactly this id; monitors never match.
    static std::optional<QAudioDevice> geraet(const QString& uid);
    // The system's default input as a device; Qt's own choice when the server's default
    // is not among the inputs.
    static QAudioDevice standardGeraet();
};
