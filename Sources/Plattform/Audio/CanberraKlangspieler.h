#pragma once

#include "Plattform/Klangspieler.h"

#include <QHash>
#include <QTemporaryDir>

#include <memory>

struct ca_context;

// Event sounds through libcanberra, the desktop's event-sound library: it honours the
// desktop's sound settings and keeps each sample cached on the sound server, so a sound
// is one short-lived playback there and nothing between sounds. Sounds from Qt resources
// are copied once into a private folder, since the server reads samples from files.
class CanberraKlangspieler final : public Klangspieler {
public:
    // ordner: where the private folder for copied sounds is made.
    explicit CanberraKlangspieler(const QString& ordner);
    ~CanberraKlangspieler() override;

    void spiele(const QString& name, const QString& datei) override;

private:
    QString echteDatei(const QString& name, const QString& datei);

    ca_context* kontext_ = nullptr;
    QString ordner_;
    std::unique_ptr<QTemporaryDir> kopien_;
    QHash<QString, QString> dateien_; // name -> file on disk
    QHash<QString, quint32> ids_;     // name -> playback id, for the restart
};
