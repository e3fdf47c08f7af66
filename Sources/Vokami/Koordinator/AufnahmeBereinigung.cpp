// The coordinator's clean-up of a dictation, voice edit of a selection and actions.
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

// ---- clean-up, edit -----------------------------------------------------------------

QCoro::Task<> AufnahmeCoordinator::raeumeAufUndFuegeEin(QString roh, std::shared_ptr<Lauf> lauf,
                                                        QDateTime sttFertig) {
    // The coordinator can be destroyed while this coroutine is suspended; self turns null then.
    // The session is held by the shared pointer and stays readable.
    QPointer self(this);
    const auto s = lauf->sitzung;
    const Einstellungen e = einst();
    const ChatDienst::Auskunft auskunft = d_.chat->auskunft();
    const std::stop_token stop = s->abbruch.get_token();

    // Stays empty when nothing is streamed; the log and the latency entry then leave out the
    // first-token time.
    std::optional<QDateTime> ersterDelta;
    int getippt = 0;
    quint64 getipptIn = 0;
    bool wiederverwendet = false;
    bool leer = false;
    QString sauber;
    bool gefunden = false;

    {
        // A result prepared ahead for this raw text makes the chat request below unnecessary.
        // Without one, the clean-up starts now.
        auto frueh = preemptiv_.ergebnisFuer(roh, std::chrono::milliseconds(130000));
        const std::optional<QString> vorab = co_await frueh;
        if (!self || s->abgebrochen) co_return;
        if (vorab) {
            sauber = *vorab;
            wiederverwendet = gefunden = true;
        }
    }

    // Typed increments and what became of them; removed again on failure or mismatch.
    QString getipptText;
    // One promise for each piece handed to the inserter. Typing runs on while the stream delivers,
    // so success is known only once these have been awaited.
    std::vector<Zusage<Tastenergebnis>> tippAuftraege;
    // Takes typed text back. It first waits for the outstanding pieces, since deleting while keys
    // are still being sent would hit the wrong characters. If no target window is known yet, the
    // first piece that was carried out supplies it. The lambda refers to locals of this coroutine,
    // so it must be awaited before they go.
    auto entferneGetipptes = [&]() -> QCoro::Task<> {
        quint64 fenster = getipptIn;
        for (auto& z : tippAuftraege) {
            const auto r = co_await z.warte(10s);
            if (r && r->ausgefuehrt && fenster == 0) fenster = r->fenster;
        }
        tippAuftraege.clear();
        if (getippt > 0) {
            const auto r = co_await d_.einfueger->loescheZeichen(getippt, fenster).warte(10s);
            if (!r || !r->ausgefuehrt)
                log().schreibe(QStringLiteral("Getippter Text nicht entfernt: ") +
                               (r ? r->grund : QStringLiteral("keine Antwort")));
        }
        // With the count at zero a further call deletes nothing, and beende() pastes the whole
        // text instead of taking it as typed.
        getippt = 0;
        getipptText.clear();
    };

    if (!gefunden) {
        const QString prompt = e.effektiverCleanupPrompt();
        // Typing along with the stream needs a backend other than anthropic, a trusted inserter
        // and the clipboard mode switched off. Otherwise the whole answer is awaited and pasted.
        if (!auskunft.anthropic && d_.einfueger->vertraut() &&
            !e.lies(Einst::zwischenablageModus)) {
            std::exception_ptr streamFehler;
            try {
                // Named first: g++ 12 destroys the captures of an awaited temporary twice.
                std::function<void(const QString&)> tippeStueck = [&](const QString& stueck) {
                    if (!ersterDelta) ersterDelta = d_.jetzt();
                    // Pieces that still arrive after an abort are dropped, so nothing more is
                    // typed into the user's window.
                    if (s->abgebrochen) return;
                    getippt += zeichen(stueck);
                    getipptText += stueck;
                    tippAuftraege.push_back(d_.einfueger->tippe(stueck));
                };
                auto gestreamt =
                    d_.chat->fuehreAusGestreamt(prompt, roh, std::move(tippeStueck), stop);
                sauber = co_await gestreamt;
            } catch (...) {
                // Kept for later because C++ does not allow co_await inside a catch handler, and
                // the removal below has to wait.
                streamFehler = std::current_exception();
            }
            if (!self) co_return;
            if (streamFehler) {
                co_await entferneGetipptes();
                if (!self) co_return;
                // An abort is passed on to the caller once the typed text is gone. Any other
                // failure falls through to one plain request without streaming.
                if (istAbbruch(streamFehler) || s->abgebrochen)
                    std::rethrow_exception(streamFehler);
                sauber = co_await d_.chat->fuehreAus(prompt, roh, true, stop);
                if (!self) co_return;
            } else {
                // Everything typed must have arrived, and it must be the final text.
                bool vollstaendig = true;
                // The loop goes on after a failed piece, so that every promise has been waited for
                // before anything is deleted. The first successful piece tells the window, which
                // beende() later needs for the revert.
                for (auto& z : tippAuftraege) {
                    const auto r = co_await z.warte(10s);
                    if (!self) co_return;
                    if (!r || !r->ausgefuehrt)
                        vollstaendig = false;
                    else if (getipptIn == 0)
                        getipptIn = r->fenster;
                }
                tippAuftraege.clear();
                // Outer white space does not count: typed "Hallo Welt " matches a final "Hallo
                // Welt". A real difference or a lost piece removes the typed text, and beende()
                // pastes the final one. An empty final text is left to the check further down.
                if (getippt > 0 && (!vollstaendig || getipptText.trimmed() != sauber.trimmed()) &&
                    !sauber.trimmed().isEmpty()) {
                    log().schreibe(QStringLiteral("Streaming-Tippen unvollständig → neu einfügen"));
                    co_await entferneGetipptes();
                    if (!self) co_return;
                }
            }
        } else {
            sauber = co_await d_.chat->fuehreAus(prompt, roh, true, stop);
            if (!self) co_return;
        }
    }

    const QDateTime cleanupFertig = d_.jetzt();
    QString ergebnis = sauber;
    // An empty clean-up must not lose the dictation: anything typed is removed and the raw text is
    // used instead. If the raw text is blank too, beende() reports that nothing was recognised.
    if (sauber.trimmed().isEmpty() && !roh.trimmed().isEmpty()) {
        if (getippt > 0) {
            co_await entferneGetipptes();
            if (!self) co_return;
        }
        ergebnis = roh;
        leer = true;
    }
    if (s->abgebrochen) co_return;

    // Comes before beende(), whose error path empties the recording buffer that the sample is read
    // from.
    spendeProbe(QStringLiteral("diktat"), lauf);
    // The raw text goes along as what was said, the basis for the diff and the revert. A count
    // above zero tells beende() that the text is already in place and must not be pasted again.
    co_await beende(ergebnis, QStringLiteral("Diktat"), true, false, roh, lauf, leer ? 0 : getippt,
                    getipptIn);
    if (!self || !s->stopZeit) co_return;

    const QDateTime stopZeit = *s->stopZeit;
    const QDateTime jetzt = d_.jetzt();
    // Three spans that follow each other without a gap. With the stop at 0 s, the transcript at
    // 0.4, the clean-up at 1.1 and the end at 1.3, they are 0.4, 0.7 and 0.2, and add up to 1.3.
    const double final = sekundenZwischen(stopZeit, sttFertig);
    const double cleanup = sekundenZwischen(sttFertig, cleanupFertig);
    const double paste = sekundenZwischen(cleanupFertig, jetzt);
    const double gesamt = final + cleanup + paste;
    QString suffix;
    // The first-token time in the log counts from the finished transcript: a first piece at 0.6 s
    // in the example above gives +0.2.
    if (wiederverwendet)
        suffix = QStringLiteral(" (preemptiv)");
    else if (ersterDelta)
        suffix = QStringLiteral(" (stream TTFT +") +
                 sek(sekundenZwischen(sttFertig, *ersterDelta)) + QStringLiteral("s)");
    log().schreibe(QStringLiteral("⏱ ") + auskunft.backend + QStringLiteral("/") +
                   auskunft.chatModell + QStringLiteral(" Stop→Ergebnis ") + sek(gesamt) +
                   QStringLiteral("s (final +") + sek(final) + QStringLiteral("s, cleanup +") +
                   sek(cleanup) + QStringLiteral("s") + suffix + QStringLiteral(", paste +") +
                   sek(paste) + QStringLiteral("s); ") + QString::number(Zeichen::anzahl(sauber)) +
                   QStringLiteral(" Zeichen") +
                   (leer ? QStringLiteral(" (Cleanup leer → Rohtext)") : QString()));
    // Without a path no latency entry is written; the log line above is written either way.
    if (d_.latenzPfad.isEmpty()) co_return;
    LatenzMessung messung(
        (e.lies(Einst::dsgvoModus) ? QStringLiteral("dsgvo") : QStringLiteral("fast")) +
        QStringLiteral("/") + auskunft.backend + QStringLiteral("/") + auskunft.chatModell +
        (wiederverwendet ? QStringLiteral("/preemptiv") : QString()));
    // Unlike the spans in the log, these marks are milliseconds since the stop, each including the
    // ones before: 400, 1100 and 1300 in the example, with the first token at 600.
    messung.setze(QStringLiteral("stt_final"), final * 1000);
    if (ersterDelta)
        messung.setze(QStringLiteral("cleanup_first_token"),
                      sekundenZwischen(stopZeit, *ersterDelta) * 1000);
    messung.setze(QStringLiteral("cleanup_fertig"), (final + cleanup) * 1000);
    messung.setze(QStringLiteral("eingefuegt"), gesamt * 1000);
    LatenzDatei::haengeAn(messung, d_.latenzPfad);
}

// Hands a spoken command to the action function and acts on its outcome: nothing more, an error
// message, or a result that goes through beende().
QCoro::Task<> AufnahmeCoordinator::verarbeiteAktion(QString befehl, std::shared_ptr<Lauf> lauf) {
    QPointer self(this);
    const auto s = lauf->sitzung;
    const Aktionsausgang aus =
        co_await d_.aktion(befehl, s, &assistent_, d_.bestaetigung, QPointer<QObject>(this));
    if (!self || s->abgebrochen) co_return;
    switch (aus.art) {
    case Aktionsausgang::Art::still:
        break;
    case Aktionsausgang::Art::fehler:
        zeigeFehlerIntern(aus.text, lauf);
        break;
    case Aktionsausgang::Art::fertig:
        spendeProbe(aus.ersetzen ? QStringLiteral("bearbeitung") : QStringLiteral("aktion"), lauf);
        // The result window is requested in both cases; only a replacing result is also inserted.
        // As the kind is not "Diktat", beende() shows no diff and remembers no revert.
        co_await beende(aus.text,
                        aus.ersetzen ? QStringLiteral("Bearbeitung") : QStringLiteral("Aktion"),
                        aus.ersetzen, true, befehl, lauf, 0, 0);
        break;
    }
}

// Changes the selected text by a spoken instruction. Selection and instruction travel in one
// message under separate labels, so the model can tell them apart. Nothing is typed along; the
// whole answer is awaited.
QCoro::Task<> AufnahmeCoordinator::verarbeiteEdit(QString anweisung, QString markiert,
                                                  std::shared_ptr<Lauf> lauf) {
    QPointer self(this);
    const auto s = lauf->sitzung;
    const Einstellungen e = einst();
    const ChatDienst::Auskunft auskunft = d_.chat->auskunft();
    const QString nutzer = QStringLiteral("MARKIERTER TEXT:\n") + markiert +
                           QStringLiteral("\n\nANWEISUNG (gesprochen):\n") + anweisung;
    const QString antwort =
        co_await d_.chat->fuehreAus(e.editPrompt(), nutzer, false, s->abbruch.get_token());
    if (!self || s->abgebrochen) co_return;
    // A blank answer puts the selection back unchanged. Passed on as it is, it would end in the
    // message that nothing was recognised.
    const QString ergebnis = antwort.trimmed().isEmpty() ? markiert : antwort;
    // Without a stop time the log shows a duration of zero.
    const double dauer = s->stopZeit ? sekundenZwischen(*s->stopZeit, d_.jetzt()) : 0.0;
    log().schreibe(QStringLiteral("⏱ EDIT ") + auskunft.backend + QStringLiteral("/") +
                   auskunft.chatModell + QStringLiteral(" Stop→Ergebnis ") + sek(dauer) +
                   QStringLiteral("s; ") + QString::number(Zeichen::anzahl(ergebnis)) +
                   QStringLiteral(" Zeichen"));
    spendeProbe(QStringLiteral("edit"), lauf);
    // Runs as "Diktat" with the selection in the place of the spoken text, so beende() diffs the
    // answer against the selection and the revert can bring the selection back.
    co_await beende(ergebnis, QStringLiteral("Diktat"), true, false, markiert, lauf, 0, 0);
}

// Builds one quality sample from the settings, the backend and the recording. It needs both hooks
// and the consent of sollSammeln(), and returns silently otherwise.
void AufnahmeCoordinator::spendeProbe(const QString& modus, const std::shared_ptr<Lauf>& lauf) {
    if (!d_.tokenVorhanden || !d_.probeSenden) return;
    const Einstellungen e = einst();
    if (!QARecord::sollSammeln(e, d_.tokenVorhanden())) return;
    const auto& s = lauf->sitzung;
    const QByteArray pcm = s->kopiePCM();
    std::optional<QByteArray> audio;
    // The raw samples get a WAV header for one channel. An empty recording leaves audio unset, and
    // the record then says that it has none.
    if (!pcm.isEmpty()) audio = WAVKodierer::wav(pcm, sampleRate, 1);
    const ChatDienst::Auskunft auskunft = d_.chat->auskunft();
    QARecord r;
    // In UTC, so samples from different time zones can be compared.
    r.timestamp = d_.jetzt().toUTC().toString(Qt::ISODate);
    r.name = e.lies(Einst::nutzerName);
    r.modus = modus;
    r.backend = auskunft.backend;
    r.modell = auskunft.chatModell;
    r.dsgvo = e.lies(Einst::dsgvoModus);
    r.sprache = e.lies(Einst::diktatSprache);
    r.vokabular = e.effektivesVokabular();
    r.appBundle = s->vordergrundBundle.value_or(QString());
    r.appVersion = QCoreApplication::applicationVersion();
    r.hatAudio = audio.has_value();
    // The transcript and the result stay on the machine: only metadata and the recording.
    d_.probeSenden(r, std::move(audio), std::nullopt);
}
