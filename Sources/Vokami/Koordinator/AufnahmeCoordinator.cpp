/*
 * Drives a recording from the key press to its stop: a start opens a session, captured chunks go
 * to the session's buffer and to a speech stream when one started, and a stop hands the run to the
 * finalisation queue. A run sits in aufnahme_ while it records, in warteschlange_ while it waits
 * and in aktuell_ while it is finalised, so a new recording can start while older ones are still
 * worked on. Abort code clears these places and marks the session, which the coroutines and
 * delayed steps test when they resume. The promise gestoppt links both halves: it is fulfilled
 * once capture has ended, and the finalisation waits for it before copying audio.
 */
#include "Vokami/Koordinator/AufnahmeCoordinator.h"
#include "Vokami/Koordinator/AufnahmeLauf.h"

#include "Plattform/AudioRecorder.h"
#include "Vokami/Fremdzugriff/Einfueger.h"
#include "Vokami/Koordinator/Anzeigen.h"
#include "Vokami/Koordinator/ChatDienst.h"
#include "Vokami/Koordinator/StreamDienst.h"
#include "Vokami/Overlays/HUD/HUDModel.h"
#include "Vokami/Overlays/Live/LiveAnzeige.h"
#include "VokamiCore/Audio/AudioAnalyse.h"
#include "VokamiCore/Audio/Diktatsitzung.h"
#include "VokamiCore/Audio/WAVKodierer.h"
#include "VokamiCore/Dienste/VokamiFehler.h"
#include "VokamiCore/Einstellungen/Einstellungen.h"
#include "VokamiCore/Grundlagen/Abbruch.h"
#include "VokamiCore/Grundlagen/Ausnahmetext.h"
#include "VokamiCore/Grundlagen/DateiLog.h"
#include "VokamiCore/Grundlagen/Planer.h"
#include "VokamiCore/Grundlagen/Zeichen.h"
#include "VokamiCore/Konto/QARecord.h"
#include "VokamiCore/Statistik/StatistikSpeicher.h"
#include "VokamiCore/Texte/Texte.h"
#include "VokamiCore/Verarbeitung/DiktatRouter.h"
#include "VokamiCore/Verarbeitung/LatenzDatei.h"
#include "VokamiCore/Verarbeitung/LatenzMessung.h"
#include "VokamiCore/Verarbeitung/WortDiff.h"
#include "VokamiCore/Verlauf/VerlaufStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTextBoundaryFinder>

#include <chrono>
#include <cmath>

using namespace std::chrono_literals;
using namespace Aufnahmeteile;

// The lambdas read d_.monotonMs and the settings when they are called, not here, so they also find
// the defaults set in the body below. assistent_ needs its start time at once, before d_.jetzt has
// its default, and therefore tests it itself.
AufnahmeCoordinator::AufnahmeCoordinator(AufnahmeDienste dienste, QObject* parent)
    : QObject(parent)
    , d_(std::move(dienste))
    , preemptiv_(
          d_.chat, [this] { return einst().effektiverCleanupPrompt(); },
          [this] { return d_.monotonMs(); })
    , revert_(
          d_.einfueger, d_.planer, [this] { return d_.monotonMs(); },
          [this] {
              if (!d_.statistik) return;
              if (auto erfolg =
                      d_.statistik->markiereSpezial(QStringLiteral("spz_selbstkorrigierer")))
                  feiereErfolg(*erfolg);
          })
    , assistent_(d_.jetzt ? d_.jetzt() : QDateTime::currentDateTimeUtc(), assistentTurns,
                 assistentTimeoutSek) {
    if (!d_.monotonMs) {
        d_.monotonMs = [] {
            return std::chrono::duration_cast<std::chrono::milliseconds>(
                       std::chrono::steady_clock::now().time_since_epoch())
                .count();
        };
    }
    // These functions are called later without a test, and an empty std::function would throw.
    // Without an online check a start is never blocked. stream, recorder, auswahl and fensterShot
    // stay empty when not supplied and are tested where they are used.
    if (!d_.jetzt) d_.jetzt = [] { return QDateTime::currentDateTimeUtc(); };
    if (!d_.online) d_.online = [] { return true; };
    if (!d_.absenken) d_.absenken = [](int) {};
    if (!d_.wiederherstellen) d_.wiederherstellen = [] {};
    if (!d_.frontAnwendung) d_.frontAnwendung = [] { return std::optional<QString>(); };
}

AufnahmeCoordinator::~AufnahmeCoordinator() {
    // After stoppe() no chunk arrives, so no capture callback can reach a dead object.
    if (recorder_) recorder_->stoppe();
}

// Builds a new settings object over the shared store for each call. starteAufnahme keeps one for
// its whole length, while its delayed ducking step asks again and so reads the volume at that
// later moment.
Einstellungen AufnahmeCoordinator::einst() const {
    return Einstellungen(d_.speicher);
}

std::shared_ptr<Diktatsitzung> AufnahmeCoordinator::aufnahme() const {
    return aufnahme_ ? aufnahme_->sitzung : nullptr;
}

std::shared_ptr<Diktatsitzung> AufnahmeCoordinator::aktuelleFinalisierung() const {
    return aktuell_ ? aktuell_->sitzung : nullptr;
}

std::shared_ptr<AufnahmeCoordinator::Lauf>
AufnahmeCoordinator::laufVon(const std::shared_ptr<Diktatsitzung>& s) const {
    // No session means the current recording, so the result is null when nothing is being
    // recorded.
    if (!s) return aufnahme_;
    if (aufnahme_ && aufnahme_->sitzung == s) return aufnahme_;
    if (aktuell_ && aktuell_->sitzung == s) return aktuell_;
    for (const auto& l : warteschlange_)
        if (l->sitzung == s) return l;
    // A session found in none of the three places still gets a run of its own, so callers can
    // clean up its display and audio. It is not aufnahme_, so raeumeAuf leaves a running capture
    // alone.
    auto l = std::make_shared<Lauf>();
    l->sitzung = s;
    return l;
}

bool AufnahmeCoordinator::preemptivMoeglich(const Lauf& lauf) {
    const auto& s = lauf.sitzung;
    if (s->modus != Aufnahmemodus::diktat || s->abgebrochen) return false;
    // A selection not read yet counts as none, so early clean-up can begin before the read is
    // over. A cache of two blanks gives true as well; a cache holding "Haus" gives false.
    return !s->markiertCache || s->markiertCache->trimmed().isEmpty();
}

bool AufnahmeCoordinator::textGleich(const QString& a, const QString& b) {
    return vergleichsForm(a) == vergleichsForm(b);
}

void AufnahmeCoordinator::spiele(const QString& name) {
    if (!einst().lies(Einst::soundAktiv)) return;
    d_.anzeigen->spiele(name);
}

// To be called after aufnahme_ or aktuell_ changes. Runs that merely wait in the queue do not
// count; arbeite calls this again when it makes one of them current.
void AufnahmeCoordinator::aktualisiereEscMonitor() {
    if (!aufnahme_ && !aktuell_)
        entferneEscMonitor();
    else
        installiereEscMonitor();
}

void AufnahmeCoordinator::escapeGedrueckt() {
    if (escMonitor_) abbrechen();
}

// ---- warm-up, abort -----------------------------------------------------------------

void AufnahmeCoordinator::waermeStreamVor() {
    if (geteilterStream_ || !d_.stream) return;
    std::shared_ptr<StreamDienst> client = d_.stream();
    const Einstellungen e = einst();
    // The same three values that starteAufnahme later passes to starte(), so the connection opened
    // ahead fits the recording unless the settings change in between.
    if (!client->vorverbinde(e.effektivesVokabular(), e.lies(Einst::diktatSprache),
                             !e.lies(Einst::dsgvoModus)))
        return;
    // Kept only after a successful connect. Otherwise the client goes away here and the next
    // recording creates the shared one.
    geteilterStream_ = std::move(client);
    log().schreibe(QStringLiteral("🔥 Stream vorverbunden (App-Start)"));
}

// The session is marked aborted before anything is released, so callbacks and coroutines that look
// at the mark already see it. raeumeAuf fulfils gestoppt for the current recording, and the call
// at the end repeats that for any other run; fulfilling it twice must therefore be harmless.
void AufnahmeCoordinator::brichAufnahmeAb(std::shared_ptr<Lauf> lauf) {
    const auto& s = lauf->sitzung;
    s->abgebrochen = true;
    s->abbruch.request_stop();
    preemptiv_.verwirf();
    raeumeAuf(lauf);
    lauf->gestoppt.erfuelle(true);
}

// The caller must hold its own pointer to the run. Passing aufnahme_ itself would leave this
// reference empty after the reset below, while the run is still used.
void AufnahmeCoordinator::raeumeAuf(const std::shared_ptr<Lauf>& lauf) {
    const auto& s = lauf->sitzung;
    s->nochAmAufnehmen = false;
    // recorder_ belongs to the run in aufnahme_. Cleaning up an older run must not stop the
    // capture of a newer recording, hence the comparison.
    if (aufnahme_ == lauf) {
        if (recorder_) recorder_->stoppe();
        recorder_.reset();
        aufnahme_.reset();
        lauf->gestoppt.erfuelle(true);
    }
    if (lauf->stream) {
        lauf->stream->brichAb();
        lauf->stream.reset();
    }
    s->liveBox->verstecke();
    s->leerePCM();
    s->aktionsScreenshot.reset();
}

// One call ends one run. With a recording on top of a finalisation, the first call ends the
// recording, the monitor stays installed, and a second call reaches the finalisation.
void AufnahmeCoordinator::abbrechen() {
    if (aufnahme_) {
        log().schreibe(QStringLiteral("⎋ Abgebrochen (Aufnahme)"));
        d_.wiederherstellen();
        brichAufnahmeAb(aufnahme_);
    } else if (aktuell_) {
        log().schreibe(QStringLiteral("⎋ Abgebrochen (Verarbeitung)"));
        // aktuell_ is emptied at once, although the coroutine of this run may still be suspended.
        // It leaves at its next test of abgebrochen, and arbeite compares pointers before it
        // clears aktuell_ again.
        auto lauf = std::move(aktuell_);
        aktuell_.reset();
        lauf->sitzung->abgebrochen = true;
        lauf->sitzung->abbruch.request_stop();
        if (lauf->stream) lauf->stream->brichAb();
        preemptiv_.verwirf();
        lauf->sitzung->liveBox->verstecke();
    } else {
        // With nothing to end, the HUD keeps what it shows.
        return;
    }
    aktualisiereEscMonitor();
    d_.anzeigen->versteckeHUD();
    d_.anzeigen->hud().setzeZustand(AppZustand::idle);
}

void AufnahmeCoordinator::verwirfAufnahme(QObject* besitzer) {
    if (!aufnahme_ || !aufnahme_->sitzung->gehoertZu(besitzer)) return;
    log().schreibe(QStringLiteral("⎋ Verworfen (die Taste gehörte zu einer Tastenkombination)"));
    abbrechen();
}

void AufnahmeCoordinator::brichAllesAb() {
    beendet_ = true;
    // The queue goes first: if the current run ended while others still waited, the worker would
    // take up the next one.
    for (const auto& lauf : warteschlange_) {
        lauf->sitzung->abgebrochen = true;
        lauf->sitzung->abbruch.request_stop();
        if (lauf->stream) lauf->stream->brichAb();
    }
    warteschlange_.clear();
    // The recording first, then the finalisation: each call ends one of them.
    while (aufnahme_ || aktuell_)
        abbrechen();
}

// ---- recording ----------------------------------------------------------------------

void AufnahmeCoordinator::starteAufnahme(Aufnahmemodus modus, QObject* besitzer) {
    const QString modusName =
        modus == Aufnahmemodus::diktat ? QStringLiteral("diktat") : QStringLiteral("aktion");
    if (beendet_) return; // quitting: a key press while winding down starts nothing
    log().schreibe(QStringLiteral("▶︎ START (Hotkey) — Modus: ") + modusName);
    // Tested before any state changes, so a refused start neither replaces a running recording nor
    // touches the queue.
    if (!d_.online()) {
        log().schreibe(QStringLiteral("⛔︎ Start blockiert — offline"));
        zeigeFehler(Texte::text(QStringLiteral("fehler.offline")), nullptr);
        return;
    }
    // A second start throws the running recording away instead of finalising it. Runs already
    // stopped are not affected.
    if (aufnahme_) brichAufnahmeAb(aufnahme_);

    const Einstellungen e = einst();
    auto live = d_.anzeigen->baueLiveAnzeige(e.lies(Einst::liveAnzeigeStil));
    auto lauf = std::make_shared<Lauf>();
    lauf->sitzung = std::make_shared<Diktatsitzung>(modus, besitzer, live);
    const auto& s = lauf->sitzung;
    s->vordergrundBundle = d_.frontAnwendung();
    aufnahme_ = lauf;
    installiereEscMonitor();
    spiele(e.lies(Einst::soundName));

    // With the start sound on, lowering waits 500 ms so that the sound itself is not lowered;
    // without it the volume drops at once.
    if (!e.lies(Einst::soundAktiv)) {
        d_.absenken(static_cast<int>(e.lies(Einst::aufnahmeLautstaerke)));
    } else {
        std::weak_ptr<Diktatsitzung> schwach = s;
        d_.planer->plane(absenkVerzoegerungMs, this, [this, schwach] {
            auto sitzung = schwach.lock();
            // A recording stopped after 300 ms has already had its volume restored. Lowering it at
            // 500 ms would leave the output quiet with no later step to raise it, so the step
            // looks at nochAmAufnehmen first.
            if (!sitzung || !sitzung->nochAmAufnehmen) return;
            d_.absenken(static_cast<int>(einst().lies(Einst::aufnahmeLautstaerke)));
        });
    }

    HUDModel& hud = d_.anzeigen->hud();
    hud.setzeFehler(std::nullopt);
    // The last result's toast has no place over the new recording.
    hud.setzeErfolg(std::nullopt);
    hud.setzeText(QString());
    hud.setzeGesperrt(false);
    hud.ladeDarstellung(e);
    // Level and morph go back to zero before the state changes, so the new recording does not
    // begin with values left by the last one.
    glaetter_.reset();
    hud.aktuellerPegel = 0;
    hud.morphVon = 0;
    hud.morphZiel = 0;
    hud.morphStart = HUDModel::fernVergangen;
    hud.setzeZustand(AppZustand::aufnehmend);
    // The last dictation's diff sits where the new recording's HUD and live display show.
    d_.anzeigen->schliesseDiff();
    if (modus == Aufnahmemodus::aktion && d_.fensterShot) {
        // Asked for now, while the window the instruction is about is still in front and
        // before the HUD and live display show: neither is in the picture, and the rest
        // of it is taken beside the recording, off the main thread.
        [](QPointer<AufnahmeCoordinator> self, std::weak_ptr<Diktatsitzung> schwach,
           std::function<QCoro::Task<std::optional<QByteArray>>()> foto) -> QCoro::Task<> {
            try {
                auto jpeg = co_await foto();
                auto sitzung = schwach.lock();
                // The picture may arrive after the recording has stopped and is still kept. After
                // an abort it is not, because raeumeAuf has already emptied this field.
                if (self && sitzung && !sitzung->abgebrochen) sitzung->aktionsScreenshot = jpeg;
            } catch (...) {
                // No screenshot: the vision tool takes a fresh one when it needs it.
            }
        }(QPointer(this), std::weak_ptr<Diktatsitzung>(s), d_.fensterShot);
    }
    d_.anzeigen->zeigeHUD();
    log().schreibe(QStringLiteral("[DBG-AUFNAHME-START] frontmost=") +
                   s->vordergrundBundle.value_or(QStringLiteral("nil")) +
                   QStringLiteral(" keyWin=nil modus=") + modusName);

    if (modus == Aufnahmemodus::diktat && d_.auswahl) {
        std::weak_ptr<Diktatsitzung> schwach = s;
        Zusage<QString> gelesen;
        // finalisiere waits on this when the text is needed before markiertCache is set, instead
        // of starting a second read.
        lauf->auswahlGelesen = gelesen;
        // Until the dictation is aborted or its finalisation is over (a silent one ends at
        // once): the copy with the keyboard comes late when the bus had nothing.
        std::function<bool()> nochGewollt = [schwach, laufSchwach = std::weak_ptr(lauf)] {
            const auto sitzung = schwach.lock();
            const auto l = laufSchwach.lock();
            return sitzung && !sitzung->abgebrochen && l && !l->vorbei;
        };
        [](QPointer<AufnahmeCoordinator> self, std::weak_ptr<Diktatsitzung> schwach,
           std::function<QCoro::Task<QString>(std::function<bool()>)> lies,
           std::function<bool()> nochGewollt, Zusage<QString> gelesen) -> QCoro::Task<> {
            QString text;
            try {
                text = co_await lies(std::move(nochGewollt));
                auto sitzung = schwach.lock();
                // Set before gelesen is fulfilled. From here on a non-blank selection makes
                // preemptivMoeglich false, since the spoken text is then an instruction for an
                // edit.
                if (self && sitzung) sitzung->markiertCache = text;
            } catch (...) {
                // An unreadable selection counts as none.
            }
            // Fulfilled after a failed read too, with an empty text, so a waiting finalisation
            // goes on at once and does not sit out its time limit.
            gelesen.erfuelle(text);
        }(QPointer(this), schwach, d_.auswahl, std::move(nochGewollt), gelesen);
    }
    // All runs share one preemptiv_, so what it holds from the last dictation is dropped before
    // this run's callbacks feed it.
    preemptiv_.verwirf();

    // The shared client (also the one opened ahead at start), unless it still serves an
    // older run; then one of its own. The client itself keeps its socket only when it was
    // opened for this run's settings.
    std::shared_ptr<StreamDienst> client;
    if (d_.stream) {
        if (geteilterStream_ && !geteilterStream_->diktatAktiv()) {
            client = geteilterStream_;
        } else {
            client = d_.stream();
            if (!geteilterStream_) geteilterStream_ = client;
        }
        // The run holds the client and the client holds these callbacks. A strong pointer to the
        // run in them would close a circle and keep both alive.
        std::weak_ptr<Lauf> schwach = lauf;
        QPointer<AufnahmeCoordinator> self(this);
        client->setzeRueckrufe(
            [self, schwach](const QString& text) {
                auto l = schwach.lock();
                if (!self || !l) return;
                l->sitzung->liveBox->aktualisiere(text);
                // An interim text is merely offered, and preemptiv_ decides whether it is worth a
                // request. The second callback below starts the clean-up directly.
                if (preemptivMoeglich(*l)) self->preemptiv_.erwaegeZwischenstand(text);
            },
            [self, schwach](const QString& text) {
                auto l = schwach.lock();
                if (!self || !l) return;
                if (preemptivMoeglich(*l)) self->preemptiv_.starte(text);
            });
        // When the stream does not start, lauf->stream stays empty: the recording goes on into the
        // buffer, and the finalisation uses batch recognition.
        if (client->starte(e.effektivesVokabular(), e.lies(Einst::diktatSprache),
                           !e.lies(Einst::dsgvoModus))) {
            lauf->stream = client;
            if (e.lies(Einst::livePilleAktiv)) s->liveBox->zeige();
        }
    }

    std::unique_ptr<AudioRecorder> rec = d_.recorder ? d_.recorder() : nullptr;
    if (!rec) {
        log().schreibe(QStringLiteral("FEHLER: Mikrofon-Fehler: keine Aufnahme möglich"));
        zeigeFehlerIntern(Texte::text(QStringLiteral("fehler.mikro")), lauf);
        return;
    }
    std::weak_ptr<Lauf> schwach = lauf;
    // A pointer of its own for the capture thread, because the main thread resets lauf->stream
    // while chunks may still arrive.
    std::weak_ptr<StreamDienst> stream = lauf->stream;
    // Capture thread: the session's buffer and the stream only; the level goes to main.
    rec->onChunk = [this, schwach, stream](const QByteArray& chunk) {
        auto l = schwach.lock();
        if (!l) return;
        const qsizetype n = chunk.size();
        // Shorter chunks hold no whole 16-bit sample and would lead to a division by zero. With 5
        // bytes, two samples are measured and the odd byte is left out of the level, but still
        // appended below.
        if (n >= 2) {
            const auto* samples = reinterpret_cast<const qint16*>(chunk.constData());
            const qsizetype anzahl = n / 2;
            double summe = 0;
            for (qsizetype i = 0; i < anzahl; ++i) {
                const double x = samples[i] / 32768.0;
                summe += x * x;
            }
            const auto rms = static_cast<float>(std::sqrt(summe / static_cast<double>(anzahl)));
            // Raises quiet speech and caps loud speech at 1: an rms of 0.0125 gives 0.1^0.7, about
            // 0.20; 0.05 gives 0.4^0.7, about 0.53; from 0.125 upwards the result is 1.
            const float pegel = std::min(std::pow(rms * 8.0f, 0.7f), 1.0f);
            QMetaObject::invokeMethod(
                this, [this, pegel, schwach] { aktualisierePegel(pegel, schwach); },
                Qt::QueuedConnection);
        }
        l->sitzung->haengeAn(chunk);
        if (auto st = stream.lock()) st->sende(chunk);
    };
    try {
        rec->starte(e.lies(Einst::mikrofonUID));
    } catch (const std::exception& fehler) {
        log().schreibe(QStringLiteral("FEHLER: Mikrofon-Fehler: ") +
                       QString::fromUtf8(fehler.what()));
        zeigeFehlerIntern(Texte::text(QStringLiteral("fehler.mikro")), lauf);
        return;
    }
    log().schreibe(QStringLiteral("🎙️ Aufnahme gestartet (Groq, lokal)"));
    // Stored only after a successful start. On failure recorder_ stays empty and the local
    // recorder is destroyed on return.
    recorder_ = std::move(rec);
}

void AufnahmeCoordinator::aktualisierePegel(float pegel, std::weak_ptr<Lauf> lauf) {
    auto l = lauf.lock();
    // Levels are queued, so one from an ended recording can arrive after the next has begun; it
    // must not move the new display.
    if (!l || l != aufnahme_) return;
    // The HUD gets the smoothed level, the live display the raw one.
    d_.anzeigen->hud().aktuellerPegel = glaetter_.schiebe(pegel);
    l->sitzung->liveBox->pegel(pegel);
}

void AufnahmeCoordinator::stoppeAufnahme(QObject* besitzer) {
    if (!aufnahme_ || !aufnahme_->sitzung->gehoertZu(besitzer)) {
        log().schreibe(QStringLiteral("⏹ STOP ignoriert (Fremd-Hotkey / keine Aufnahme)"));
        return;
    }
    log().schreibe(QStringLiteral("⏹ STOP (Hotkey)"));
    // Taken out of aufnahme_ before the finalisation is planned, so the next recording can start
    // at once and Escape no longer treats this run as a recording.
    auto lauf = std::move(aufnahme_);
    aufnahme_.reset();
    lauf->sitzung->stopZeit = d_.jetzt();
    lauf->sitzung->nochAmAufnehmen = false;
    d_.wiederherstellen();
    // Shared so that the delayed step below can keep the capture running after recorder_ is free
    // for the next recording.
    std::shared_ptr<AudioRecorder> rec(std::move(recorder_));
    recorder_.reset();

    const QByteArray pcm = lauf->sitzung->kopiePCM();
    // A recording that already ends quietly has no speech tail to wait for, so capture stops now
    // and the result comes 80 ms sooner.
    if (AudioAnalyse::endetStill(pcm, sampleRate, 0.1, 0.006)) {
        if (rec) rec->stoppe();
        if (lauf->stream) lauf->stream->endeSignalisieren();
        lauf->gestoppt.erfuelle(true);
    } else {
        // The last 80 ms of speech still reach the buffer and the stream.
        std::weak_ptr<Lauf> schwach = lauf;
        d_.planer->plane(nachlaufMs, this, [rec, schwach] {
            // The recorder is stopped even when the run is gone. Otherwise the order matters:
            // capture ends, then the stream is told, then gestoppt releases the finalisation,
            // which so finds a complete buffer.
            if (rec) rec->stoppe();
            auto l = schwach.lock();
            if (!l) return;
            if (l->stream) l->stream->endeSignalisieren();
            l->gestoppt.erfuelle(true);
        });
    }
    // Queued at once, even while the tail is still being captured; this fixes the order of results
    // by the order of stops.
    planeFinalisierung(std::move(lauf));
}

// Changes only what the HUD shows and plays a sound. The recording still ends through
// stoppeAufnahme or an abort.
void AufnahmeCoordinator::setzeGesperrt(QObject* besitzer) {
    if (!aufnahme_ || !aufnahme_->sitzung->gehoertZu(besitzer)) return;
    d_.anzeigen->hud().setzeGesperrt(true);
    spiele(QStringLiteral("Tink"));
    log().schreibe(QStringLiteral("🔒 freihändig eingerastet (Doppeltipp)"));
}
