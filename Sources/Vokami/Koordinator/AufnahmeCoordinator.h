#pragma once

#include "Vokami/Koordinator/AufnahmeDienste.h"
#include "Vokami/Koordinator/PreemptivBereinigung.h"
#include "Vokami/Koordinator/RohtextRevert.h"
#include "VokamiCore/Audio/Aufnahmemodus.h"
#include "VokamiCore/Audio/PegelGlaetter.h"
#include "VokamiCore/Statistik/Erfolg.h"
#include "VokamiCore/Verarbeitung/AssistentSession.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QObject>
#include <QPointer>

#include <deque>
#include <map>
#include <memory>
#include <optional>

class AudioRecorder;
struct AufnahmeLauf;
class Diktatsitzung;
class Einstellungen;
class StreamDienst;

// Carries a dictation or an action from the press of a hotkey to the finished result:
// recording, an ordered finalisation queue (results reach the front application in stop
// order while the next recording may already run), transcription with batch fallback,
// pre-emptive and streamed clean-up, voice edit, finishing and the raw-text revert.
//
// Main thread only. One worker coroutine runs the queue; Escape aborts the recording
// first, then the finalisation whose turn it is. Every fixed delay goes through the
// planer; every delayed step re-checks the state when it runs.
class AufnahmeCoordinator : public QObject {
    Q_OBJECT
public:
    explicit AufnahmeCoordinator(AufnahmeDienste dienste, QObject* parent = nullptr);
    ~AufnahmeCoordinator() override;

    void starteAufnahme(Aufnahmemodus modus, QObject* besitzer);
    void stoppeAufnahme(QObject* besitzer);
    void setzeGesperrt(QObject* besitzer);
    // Escape: the recording in progress, else the finalisation whose turn it is.
    void abbrechen();
    // The hotkey that started the recording was part of another key combination: the
    // recording ends as Escape ends it. Another owner's recording stays.
    void verwirfAufnahme(QObject* besitzer);
    // The program is quitting: the recording, the finalisation in progress and every
    // queued one end as Escape ends them. The worker winds down on the next turns of the
    // event loop (laeuft() turns false), while everything its coroutines use still exists.
    void brichAllesAb();
    // From the key listener; acts only while the Escape monitor is installed.
    void escapeGedrueckt();
    void waermeStreamVor();
    void revertZuRohtext();
    void feiereErfolg(const Erfolg& erfolg);
    // sitzung: none for the current recording. text: already localised.
    void zeigeFehler(const QString& text, std::shared_ptr<Diktatsitzung> sitzung);

    // Word-level equality of two transcripts: case, punctuation and spacing ignored.
    static bool textGleich(const QString& a, const QString& b);

    // For the program and tests.
    bool escMonitorAktiv() const { return escMonitor_; }
    std::shared_ptr<Diktatsitzung> aufnahme() const;
    std::shared_ptr<Diktatsitzung> aktuelleFinalisierung() const;
    bool laeuft() const { return arbeiterLaeuft_ || aufnahme_ != nullptr; }
    // The assistant's conversation memory, kept for the run.
    AssistentSession& assistent() { return assistent_; }
    // The fixed timings, in milliseconds.
    static constexpr int nachlaufMs = 80;
    static constexpr int absenkVerzoegerungMs = 500;
    static constexpr int finalFristMs = 6000;
    static constexpr int versteckenMs = 600;
    static constexpr int fehlerMs = 1800;
    static constexpr int erfolgMs = 2800;
    static constexpr double diffDauer = 5.0;
    static constexpr int revertFensterMs = RohtextRevert::fensterMs;
    static constexpr int revertPauseMs = RohtextRevert::pauseMs;
    static constexpr int assistentTurns = 12;
    static constexpr double assistentTimeoutSek = 1200;

signals:
    // A finalisation has ended (finished, failed, discarded or aborted).
    void finalisierungBeendet();

private:
    using Lauf = AufnahmeLauf;
    Einstellungen einst() const;
    std::shared_ptr<Lauf> laufVon(const std::shared_ptr<Diktatsitzung>& s) const;
    void spiele(const QString& name);
    void installiereEscMonitor() { escMonitor_ = true; }
    void entferneEscMonitor() { escMonitor_ = false; }
    void aktualisiereEscMonitor();
    // By value: the recording it ends may be the one aufnahme_ holds.
    void brichAufnahmeAb(std::shared_ptr<Lauf> lauf);
    // Ends what a run still holds: its capture when it is the current recording, its
    // stream, live display, audio and screenshot.
    void raeumeAuf(const std::shared_ptr<Lauf>& lauf);
    void aktualisierePegel(float pegel, std::weak_ptr<Lauf> lauf);
    void planeFinalisierung(std::shared_ptr<Lauf> lauf);
    QCoro::Task<> arbeite();
    QCoro::Task<> finalisiere(std::shared_ptr<Lauf> lauf);
    QCoro::Task<> raeumeAufUndFuegeEin(QString roh, std::shared_ptr<Lauf> lauf,
                                       QDateTime sttFertig);
    QCoro::Task<> verarbeiteAktion(QString befehl, std::shared_ptr<Lauf> lauf);
    QCoro::Task<> verarbeiteEdit(QString anweisung, QString markiert, std::shared_ptr<Lauf> lauf);
    QCoro::Task<> beende(QString text, QString art, bool einfuegen, bool fenster,
                         std::optional<QString> gesagt, std::shared_ptr<Lauf> lauf,
                         int schonGetippt, quint64 getipptIn);
    void speichereDebugWAV(const QByteArray& wav);
    // Donates the run as a quality sample when the user opted in and is signed in.
    void spendeProbe(const QString& modus, const std::shared_ptr<Lauf>& lauf);
    void zeigeFehlerIntern(const QString& text, std::shared_ptr<Lauf> lauf);

    // A dictation, not aborted, with no selection to edit: its clean-up may start early.
    static bool preemptivMoeglich(const Lauf& lauf);

    AufnahmeDienste d_;
    std::unique_ptr<AudioRecorder> recorder_;
    std::shared_ptr<Lauf> aufnahme_;
    std::deque<std::shared_ptr<Lauf>> warteschlange_;
    std::shared_ptr<Lauf> aktuell_;
    bool arbeiterLaeuft_ = false;
    bool beendet_ = false; // brichAllesAb() ran: no new recording
    std::shared_ptr<StreamDienst> geteilterStream_;
    PreemptivBereinigung preemptiv_;
    bool escMonitor_ = false;
    RohtextRevert revert_;
    PegelGlaetter glaetter_{0.5f, 0.12f};
    AssistentSession assistent_;
};
