// The coordinator's finalisation: the queue of stopped recordings, each run to its text.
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
#include "VokamiCore/Grundlagen/SichereDatei.h"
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
#include <QFileInfo>
#include <QRegularExpression>
#include <QTextBoundaryFinder>

#include <chrono>
#include <cmath>

using namespace std::chrono_literals;
using namespace Aufnahmeteile;

// ---- finalisation queue -------------------------------------------------------------

void AufnahmeCoordinator::planeFinalisierung(std::shared_ptr<Lauf> lauf) {
    // A running worker finds the new run by itself. A second worker would finalise two runs at the
    // same time and could deliver them out of order.
    warteschlange_.push_back(std::move(lauf));
    if (arbeiterLaeuft_) return;
    // Set before the call, because a QCoro task runs at once up to its first suspension. If
    // arbeite got through the queue without suspending, setting the flag afterwards would leave it
    // true with no worker left.
    arbeiterLaeuft_ = true;
    arbeite();
}

QCoro::Task<> AufnahmeCoordinator::arbeite() {
    // The coordinator can be destroyed while a run is suspended, so members are touched after the
    // wait only once this pointer has been tested.
    QPointer self(this);
    while (true) {
        if (warteschlange_.empty()) {
            // Nothing suspends between the test for an empty queue and this line, so a run planned
            // later sees false and starts a new worker.
            arbeiterLaeuft_ = false;
            co_return;
        }
        // The worker's own pointer keeps the run alive when abbrechen empties aktuell_ in the
        // middle of it.
        auto lauf = warteschlange_.front();
        warteschlange_.pop_front();
        aktuell_ = lauf;
        aktualisiereEscMonitor();
        try {
            co_await finalisiere(lauf);
        } catch (...) {
            log().schreibe(QStringLiteral("FEHLER: Finalisierung: ") +
                           Ausnahmetext::von(std::current_exception()));
        }
        // Set for aborted and failed runs too, and before the coordinator is tested: a selection
        // read still under way asks for it before it copies with the keyboard.
        lauf->vorbei = true;
        if (!self) co_return;
        // abbrechen may have cleared aktuell_ already, hence the comparison.
        if (aktuell_ == lauf) aktuell_.reset();
        aktualisiereEscMonitor();
        emit finalisierungBeendet();
    }
}

void AufnahmeCoordinator::speichereDebugWAV(const QByteArray& wav) {
    QString ordner = d_.debugOrdner;
    if (ordner.isEmpty()) return;
    // The folder is limited to its owner before any audio is written. If that fails, nothing is
    // saved.
    if (!QDir().mkpath(ordner) ||
        !QFile::setPermissions(ordner, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                           QFileDevice::ExeOwner)) {
        log().schreibe(QStringLiteral("FEHLER: Test-Audio nicht gespeichert: Ordner ") + ordner);
        return;
    }
    const QString basis =
        ordner + QStringLiteral("/vokami_test_") + QString::number(d_.jetzt().toSecsSinceEpoch());
    QString grund;
    // Names have a resolution of one second, so two recordings can collide. The first try ends in
    // "_1700000000.wav", the second in "_1700000000_2.wav", the last in "_1700000000_10.wav".
    for (int versuch = 1; versuch <= 10; ++versuch) {
        const QString pfad = basis +
                             (versuch == 1 ? QString() : QStringLiteral("_%1").arg(versuch)) +
                             QStringLiteral(".wav");
        grund = SichereDatei::legeNeuAn(pfad, wav);
        // An empty reason means success. With a failure, a file at that path means the name is
        // taken and the next one is tried; other failures would meet the next name as well, so the
        // loop ends and the reason is logged.
        if (!grund.isEmpty()) {
            if (QFileInfo::exists(pfad)) continue; // another file has that name
            break;
        }
        log().schreibe(QStringLiteral("💾 DEBUG Test-Audio gespeichert: ") + pfad +
                       QStringLiteral(" (") + QString::number(wav.size()) +
                       QStringLiteral(" Bytes)"));
        return;
    }
    log().schreibe(QStringLiteral("FEHLER: Test-Audio nicht gespeichert: ") + grund);
}

// Takes one stopped run from its audio to a text and passes that on by kind. A wait can end after
// an abort or after the coordinator is gone, so self is tested before members are used again, and
// abgebrochen before the result is.
QCoro::Task<> AufnahmeCoordinator::finalisiere(std::shared_ptr<Lauf> lauf) {
    QPointer self(this);
    const auto s = lauf->sitzung;
    if (s->abgebrochen) co_return;
    // The capture tail must be in the buffer and the stream before anything is copied.
    co_await lauf->gestoppt.warte(std::chrono::milliseconds(nachlaufMs + 420));
    // The wait above is limited to 80 + 420 = 500 ms. If gestoppt is not fulfilled by then, the
    // run goes on with the audio it has.
    if (!self || s->abgebrochen) co_return;

    // t0 to t5 serve the timing line below. The part it calls "wav" runs from t3 to t4 and so also
    // covers the settings, the debug copy and the end signal to the stream.
    const QDateTime t0 = d_.jetzt();
    const QByteArray pcm = s->kopiePCM();
    const QDateTime t1 = d_.jetzt();
    // Silence ends here, before a batch request is made or the stream's transcript awaited. The
    // stream is aborted because nobody will collect its result.
    if (pcm.isEmpty() || !AudioAnalyse::hatSprache(pcm, sampleRate, 0.3, 0.006)) {
        log().schreibe(QStringLiteral("Keine Sprache erkannt (Stille/zu leise) — verworfen"));
        if (lauf->stream) {
            lauf->stream->brichAb();
            lauf->stream.reset();
        }
        zeigeFehlerIntern(Texte::text(QStringLiteral("fehler.nichts")), lauf);
        co_return;
    }
    const QDateTime t2 = d_.jetzt();
    // While a newer recording runs, the HUD belongs to it and must not switch to transcribing for
    // this older run.
    if (!aufnahme_) {
        d_.anzeigen->hud().setzeZustand(AppZustand::transkribierend);
        d_.anzeigen->hud().morphZu(1.0);
    }
    const QDateTime t3 = d_.jetzt();
    const Einstellungen e = einst();
    // Built even when a stream is there, since the batch fallback below needs it if the stream
    // brings no text.
    const QByteArray wav = WAVKodierer::wav(pcm, sampleRate, 1);
    if (e.speicher()->boolWert(QStringLiteral("audioDebugSpeichern"))) speichereDebugWAV(wav);

    try {
        QString roh;
        bool batch = true;
        // The stream ended without a transcript (closed, cut at its cap, timed out): not an
        // empty one.
        bool streamOhneErgebnis = false;
        // Noted now because lauf->stream is reset before the log line that asks for it.
        const bool mitStream = lauf->stream != nullptr;
        if (auto stream = lauf->stream) {
            // Usually a repeat of the signal from stoppeAufnahme, but needed when the wait above
            // ran out before the delayed step gave it.
            stream->endeSignalisieren();
            const QDateTime t4 = d_.jetzt();
            // Clean-up starts on the text heard so far while the final transcript is still
            // awaited, so both waits overlap.
            if (!stream->voll().isEmpty() && preemptivMoeglich(*lauf))
                preemptiv_.starte(stream->voll());
            const QDateTime t5 = d_.jetzt();
            const std::optional<QString> finalText = co_await stream->beende();
            if (!self || s->abgebrochen) co_return;
            // Ends this run's hold on the client. The shared one stays in geteilterStream_ for the
            // next recording.
            lauf->stream.reset();
            if (s->stopZeit) {
                log().schreibe(QStringLiteral("⏱fein stop→finalisiere +") +
                               sek(sekundenZwischen(*s->stopZeit, t0), 3) +
                               QStringLiteral("s | kopie ") + sek(sekundenZwischen(t0, t1), 3) +
                               QStringLiteral(" gate ") + sek(sekundenZwischen(t1, t2), 3) +
                               QStringLiteral(" hud ") + sek(sekundenZwischen(t2, t3), 3) +
                               QStringLiteral(" wav ") + sek(sekundenZwischen(t3, t4), 3) +
                               QStringLiteral(" preemptiv ") + sek(sekundenZwischen(t4, t5), 3) +
                               QStringLiteral(" | warten aufs final +") +
                               sek(sekundenZwischen(t5, d_.jetzt()), 3) + QStringLiteral("s"));
            }
            // Three outcomes: no value means the stream failed, an empty text that it heard
            // nothing, and anything else is used as it is. The first two both lead to batch
            // recognition and differ only in the log.
            streamOhneErgebnis = !finalText.has_value();
            if (finalText && !finalText->isEmpty()) {
                log().schreibe(QStringLiteral("🎙 EU-Stream-Transkript: ") +
                               QString::number(Zeichen::anzahl(*finalText)) +
                               QStringLiteral(" Zeichen"));
                roh = *finalText;
                batch = false;
            }
        }
        if (batch) {
            log().schreibe(!mitStream ? QStringLiteral("Ohne Streaming → Batch-STT")
                           : streamOhneErgebnis
                               ? QStringLiteral("Streaming ohne Ergebnis → Batch-STT-Fallback")
                               : QStringLiteral("Streaming leer → Batch-STT-Fallback"));
            if (!d_.transkribiere) throw std::runtime_error("keine Batch-Erkennung");
            // The stop token lets an abort end the request early; the catch block below then
            // leaves without an error message.
            roh = co_await d_.transkribiere(wav, e.lies(Einst::diktatSprache),
                                            e.effektivesVokabular(), s->abbruch.get_token());
            if (!self) co_return;
        }
        if (s->abgebrochen) co_return;
        const QDateTime sttFertig = d_.jetzt();

        // Only a dictation looks for a selection; for an action it stays empty. A finished read is
        // used first, then one still under way, and a new one is started only when neither exists.
        QString markiert;
        if (s->modus == Aufnahmemodus::diktat) {
            if (s->markiertCache) {
                markiert = *s->markiertCache;
            } else if (lauf->auswahlGelesen) {
                // Still reading (it may copy with the keyboard): a second read at the same
                // time would race it for the clipboard.
                const auto gelesen = co_await lauf->auswahlGelesen->warte(auswahlFrist);
                if (!self || s->abgebrochen) co_return;
                // A read that misses its time limit counts as no selection, so the spoken text is
                // treated as a plain dictation and not as an edit.
                markiert = gelesen.value_or(QString());
            } else if (d_.auswahl) {
                markiert = co_await d_.auswahl({});
                if (!self || s->abgebrochen) co_return;
            }
        }
        const DiktatPlan plan = DiktatRouter::plane(
            roh, s->modus == Aufnahmemodus::aktion ? ModusKern::aktion : ModusKern::diktat,
            markiert);
        switch (plan.art()) {
        case DiktatPlan::Art::cleanup:
            co_await raeumeAufUndFuegeEin(roh, lauf, sttFertig);
            break;
        case DiktatPlan::Art::direkt:
            log().schreibe(QStringLiteral("⏱ Mini-Diktat ohne Cleanup: ") +
                           QString::number(Zeichen::anzahl(roh)) + QStringLiteral(" Zeichen"));
            // The raw text is both the result and what was said, since nothing was cleaned. The
            // two zeros say that no part of it has been typed yet.
            co_await beende(roh, QStringLiteral("Diktat"), true, false, roh, lauf, 0, 0);
            break;
        case DiktatPlan::Art::edit:
            // The edit gets its instruction and the selected text from the plan, not from roh and
            // markiert directly.
            co_await verarbeiteEdit(plan.anweisung(), plan.markiert(), lauf);
            break;
        case DiktatPlan::Art::aktion:
            if (d_.aktion) {
                co_await verarbeiteAktion(roh, lauf);
            } else {
                log().schreibe(QStringLiteral("Aktion nicht verfügbar (kein Agent)"));
                zeigeFehlerIntern(Texte::text(QStringLiteral("aktion.nichtVerfuegbar")), lauf);
            }
            break;
        case DiktatPlan::Art::verwerfen:
            log().schreibe(QStringLiteral("Verworfen (leer/Halluzination, ") +
                           QString::number(Zeichen::anzahl(roh)) + QStringLiteral(" Z.)"));
            // The same message as for silence: to the user, a discarded transcript is a recording
            // in which nothing was understood.
            zeigeFehlerIntern(Texte::text(QStringLiteral("fehler.nichts")), lauf);
            break;
        }
    } catch (...) {
        const auto fehler = std::current_exception();
        // An abort is not an error: abbrechen has already hidden the HUD, and a message would
        // bring it back. The test of self must come before d_ is used below.
        if (istAbbruch(fehler) || !self) co_return;
        const VokamiFehler art = VokamiFehler::ausFehler(fehler, d_.online());
        log().schreibe(QStringLiteral("FEHLER: STT/Cleanup fehlgeschlagen [") + art.name() +
                       QStringLiteral("]: ") + Ausnahmetext::von(fehler));
        zeigeFehlerIntern(Texte::text(art.meldungKey()), lauf);
    }
}
