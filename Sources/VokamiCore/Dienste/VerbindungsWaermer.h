#pragma once

#include "VokamiCore/Dienste/GroqKonfiguration.h"

#include <QObject>

#include <functional>
#include <memory>

class Planer;
class QNetworkAccessManager;

// Keeps a connection of the HTTP door's shared client open to the clean-up service: 2 s after
// starte() and then every 30 s it sends a plain GET of "<base>/models" and drops the
// answer as it arrives (cut off past 64 KiB or 25 s). The configuration is rebuilt at
// every firing. Main thread only.
class VerbindungsWaermer {
public:
    // The clean-up configuration from the current settings.
    using KonfigQuelle = std::function<GroqKonfiguration()>;
    // The clean-up configuration of the standard settings store.
    static KonfigQuelle ausEinstellungen();

    static constexpr int zeitlimitMs = 25000;

    // planer and session: nullptr for the shared ones. fristMs bounds each request.
    explicit VerbindungsWaermer(KonfigQuelle quelle, Planer* planer = nullptr,
                                QNetworkAccessManager* session = nullptr,
                                int fristMs = zeitlimitMs);

    void starte();
    void stoppe();
    bool laeuft() const { return laeuft_; }

private:
    void plane(int ms);
    void feuere(quint64 generation);

    KonfigQuelle quelle_;
    Planer* planer_;
    QNetworkAccessManager* session_;
    int fristMs_;
    std::unique_ptr<QObject> kontext_; // planned steps die with the warmer
    quint64 generation_ = 0;
    bool laeuft_ = false;
};
