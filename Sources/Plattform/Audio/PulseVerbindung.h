#pragma once

#include <QString>

#include <pulse/volume.h>

#include <chrono>
#include <functional>
#include <optional>

struct pa_threaded_mainloop;
struct pa_context;
struct pa_operation;

// One client connection to the sound server, on libpulse's threaded main loop. The
// calls block the caller until the server answered or a deadline passed, so they suit
// the short, rare questions of ducking, device choice and the readiness probe. Connects
// on first use and again after the server went away; without a server every call just
// fails.
class PulseVerbindung {
public:
    explicit PulseVerbindung(const char* clientName,
                             std::chrono::milliseconds frist = std::chrono::milliseconds(2000));
    ~PulseVerbindung();

    PulseVerbindung(const PulseVerbindung&) = delete;
    PulseVerbindung& operator=(const PulseVerbindung&) = delete;

    struct Standard {
        QString senke;
        QString quelle;
    };
    struct Senke {
        QString name;
        pa_cvolume lautstaerke{};
        bool stumm = false;
    };
    struct Quelle {
        QString name;
        QString beschreibung;
        pa_cvolume lautstaerke{};
        bool stumm = false;
    };

    std::optional<Standard> standard();
    std::optional<Senke> senke(const QString& name);
    bool setzeLautstaerke(const QString& senke, const pa_cvolume& lautstaerke);
    bool setzeStumm(const QString& senke, bool stumm);
    std::optional<Quelle> quelle(const QString& name);
    bool setzeQuelleStumm(const QString& quelle, bool stumm);

private:
    bool verbinde();
    void trenne();
    // Waits (main loop locked) until `fertig` holds; false at the deadline or when the
    // connection broke.
    bool warte(const std::function<bool()>& fertig);
    bool fuehreAus(pa_operation* op, const bool& fertig);
    // One request: connects when needed, starts it and waits for its answer (fertig) or
    // the deadline, all under the main loop's lock.
    bool frage(const std::function<pa_operation*(pa_context*)>& starte, const bool& fertig);

    std::string name_;
    std::chrono::milliseconds frist_;
    pa_threaded_mainloop* schleife_ = nullptr;
    pa_context* kontext_ = nullptr;
};
