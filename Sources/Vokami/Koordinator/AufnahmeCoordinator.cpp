#include "Vokami/Koordinator/AufnahmeCoordinator.h"

#include "Plattform/AudioRecorder.h"
#include "Vokami/Koordinator/Anzeigen.h"
#include "Vokami/Koordinator/ChatDienst.h"
#include "Vokami/Koordinator/Einfueger.h"
#include "Vokami/Koordinator/StreamDienst.h"
#include "Vokami/Overlays/HUDModel.h"
#include "Vokami/Overlays/LiveAnzeige.h"
#include "VokamiCore/Audio/AudioAnalyse.h"
#include "VokamiCore/Audio/Diktatsitzung.h"
#include "VokamiCore/Einstellungen/Einstellungen.h"
#include "VokamiCore/Groq/WAVKodierer.h"
#include "VokamiCore/Grundlagen/Abbruch.h"
#include "VokamiCore/Grundlagen/Ausnahmetext.h"
#include "VokamiCore/Grundlagen/DateiLog.h"
#include "VokamiCore/Grundlagen/Planer.h"
#include "VokamiCore/Grundlagen/VokamiFehler.h"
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

// One recording and what belongs to it beyond the session: its stream client and the
// moment its capture has really stopped (the 80 ms tail included).
struct AufnahmeCoordinator::Lauf {
    std::shared_ptr<Diktatsitzung> sitzung;
    std::shared_ptr<StreamDienst> stream; // main thread
    Zusage<bool> gestoppt;
    // The selection read at the start of a dictation, once it is done.
    std::optional<Zusage<QString>> auswahlGelesen;
};

namespace {

constexpr int sampleRate = 16000;
// How long the finalisation waits for the selection read at the start: its tries over the
// accessibility bus, then a copy with the keyboard.
constexpr std::chrono::milliseconds auswahlFrist{15000};

QString sek(double s, int stellen = 2) {
    return QString::number(s, 'f', stellen);
}

double sekundenZwischen(const QDateTime& a, const QDateTime& b) {
    return static_cast<double>(a.msecsTo(b)) / 1000.0;
}

bool istAbbruch(const std::exception_ptr& fehler) {
    try {
        std::rethrow_exception(fehler);
    } catch (const Abbruch&) {
        return true;
    } catch (...) {
        return false;
    }
}

QCoro::Task<> fuegeEinLosgeloest(Einfueger* einfueger, QString text) {
    try {
        co_await einfueger->fuegeEin(std::move(text), false);
    } catch (...) {
        log().schreibe(QStringLiteral("FEHLER: Einfügen fehlgeschlagen"));
    }
}

// Text, lower case, reduced to letters, marks and digits.
QString vergleichsForm(const QString& text) {
    QString aus;
    const QString klein = text.toLower();
    for (const char32_t c : klein.toUcs4()) {
        if (QChar::isLetterOrNumber(c) || QChar::isMark(c)) aus.append(QString::fromUcs4(&c, 1));
    }
    return aus.normalized(QString::NormalizationForm_C);
}

// Words: pieces between white space (line breaks and no-break spaces included).
int woerter(const QString& text) {
    static const QRegularExpression leer(QStringLiteral("\\s+"),
                                         QRegularExpression::UseUnicodePropertiesOption);
    return static_cast<int>(text.trimmed().split(leer, Qt::SkipEmptyParts).size());
}

// Characters as an application counts them (grapheme clusters).
int zeichen(const QString& text) {
    QTextBoundaryFinder f(QTextBoundaryFinder::Grapheme, text);
    int n = 0;
    while (f.toNextBoundary() > 0)
        ++n;
    return n;
}

} // namespace

AufnahmeCoordinator::AufnahmeCoordinator(AufnahmeDienste dienste, QObject* parent)
    : QObject(parent)
    , d_(std::move(dienste))
    , assistent_(d_.jetzt ? d_.jetzt() : QDateTime::currentDateTimeUtc(), assistentTurns,
                 assistentTimeoutSek) {
    if (!d_.monotonMs) {
        d_.monotonMs = [] {
            return std::chrono::duration_cast<std::chrono::milliseconds>(
                       std::chrono::steady_clock::now().time_since_epoch())
                .count();
        };
    }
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
    if (!s) return aufnahme_;
    if (aufnahme_ && aufnahme_->sitzung == s) return aufnahme_;
    if (aktuell_ && aktuell_->sitzung == s) return aktuell_;
    for (const auto& l : warteschlange_)
        if (l->sitzung == s) return l;
    auto l = std::make_shared<Lauf>();
    l->sitzung = s;
    return l;
}

bool AufnahmeCoordinator::textGleich(const QString& a, const QString& b) {
    return vergleichsForm(a) == vergleichsForm(b);
}

void AufnahmeCoordinator::spiele(const QString& name) {
    if (!einst().soundAktiv()) return;
    d_.anzeigen->spiele(name);
}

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
    if (!client->vorverbinde(e.effektivesVokabular(), e.diktatSprache(), !e.dsgvoModus())) return;
    geteilterStream_ = std::move(client);
    log().schreibe(QStringLiteral("🔥 Stream vorverbunden (App-Start)"));
}

void AufnahmeCoordinator::brichAufnahmeAb(std::shared_ptr<Lauf> lauf) {
    const auto& s = lauf->sitzung;
    s->abgebrochen = true;
    s->abbruch.request_stop();
    verwerfePreemptiv();
    raeumeAuf(lauf);
    lauf->gestoppt.erfuelle(true);
}

void AufnahmeCoordinator::raeumeAuf(const std::shared_ptr<Lauf>& lauf) {
    const auto& s = lauf->sitzung;
    s->nochAmAufnehmen = false;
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

void AufnahmeCoordinator::abbrechen() {
    if (aufnahme_) {
        log().schreibe(QStringLiteral("⎋ Abgebrochen (Aufnahme)"));
        d_.wiederherstellen();
        brichAufnahmeAb(aufnahme_);
    } else if (aktuell_) {
        log().schreibe(QStringLiteral("⎋ Abgebrochen (Verarbeitung)"));
        auto lauf = std::move(aktuell_);
        aktuell_.reset();
        lauf->sitzung->abgebrochen = true;
        lauf->sitzung->abbruch.request_stop();
        if (lauf->stream) lauf->stream->brichAb();
        verwerfePreemptiv();
        lauf->sitzung->liveBox->verstecke();
    } else {
        return;
    }
    aktualisiereEscMonitor();
    d_.anzeigen->versteckeHUD();
    d_.anzeigen->hud().setzeZustand(AppZustand::idle);
}

void AufnahmeCoordinator::brichAllesAb() {
    beendet_ = true;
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
    if (!d_.online()) {
        log().schreibe(QStringLiteral("⛔︎ Start blockiert — offline"));
        zeigeFehler(Texte::text(QStringLiteral("fehler.offline")), nullptr);
        return;
    }
    if (aufnahme_) brichAufnahmeAb(aufnahme_);

    const Einstellungen e = einst();
    auto live = d_.anzeigen->baueLiveAnzeige(e.liveAnzeigeStil());
    auto lauf = std::make_shared<Lauf>();
    lauf->sitzung = std::make_shared<Diktatsitzung>(modus, besitzer, live);
    const auto& s = lauf->sitzung;
    s->vordergrundBundle = d_.frontAnwendung();
    aufnahme_ = lauf;
    installiereEscMonitor();
    spiele(e.soundName());

    if (!e.soundAktiv()) {
        d_.absenken(static_cast<int>(e.aufnahmeLautstaerke()));
    } else {
        std::weak_ptr<Diktatsitzung> schwach = s;
        d_.planer->plane(absenkVerzoegerungMs, this, [this, schwach] {
            auto sitzung = schwach.lock();
            if (!sitzung || !sitzung->nochAmAufnehmen) return;
            d_.absenken(static_cast<int>(einst().aufnahmeLautstaerke()));
        });
    }

    HUDModel& hud = d_.anzeigen->hud();
    hud.setzeFehler(std::nullopt);
    hud.setzeText(QString());
    hud.setzeGesperrt(false);
    hud.ladeDarstellung(e);
    glaetter_.reset();
    hud.aktuellerPegel = 0;
    hud.morphVon = 0;
    hud.morphZiel = 0;
    hud.morphStart = HUDModel::fernVergangen;
    hud.setzeZustand(AppZustand::aufnehmend);
    d_.anzeigen->zeigeHUD();
    log().schreibe(QStringLiteral("[DBG-AUFNAHME-START] frontmost=") +
                   s->vordergrundBundle.value_or(QStringLiteral("nil")) +
                   QStringLiteral(" keyWin=nil modus=") + modusName);

    if (modus == Aufnahmemodus::diktat && d_.auswahl) {
        std::weak_ptr<Diktatsitzung> schwach = s;
        Zusage<QString> gelesen;
        lauf->auswahlGelesen = gelesen;
        [](QPointer<AufnahmeCoordinator> self, std::weak_ptr<Diktatsitzung> schwach,
           std::function<QCoro::Task<QString>()> lies, Zusage<QString> gelesen) -> QCoro::Task<> {
            QString text;
            try {
                text = co_await lies();
                auto sitzung = schwach.lock();
                if (self && sitzung) sitzung->markiertCache = text;
            } catch (...) {
                // An unreadable selection counts as none.
            }
            gelesen.erfuelle(text);
        }(QPointer(this), schwach, d_.auswahl, gelesen);
    }
    if (modus == Aufnahmemodus::aktion && d_.fensterShot) {
        // Taken now, while the window the instruction is about is still in front.
        [](QPointer<AufnahmeCoordinator> self, std::weak_ptr<Diktatsitzung> schwach,
           std::function<QCoro::Task<std::optional<QByteArray>>()> foto) -> QCoro::Task<> {
            try {
                auto jpeg = co_await foto();
                auto sitzung = schwach.lock();
                if (self && sitzung && !sitzung->abgebrochen) sitzung->aktionsScreenshot = jpeg;
            } catch (...) {
                // No screenshot: the vision tool takes a fresh one when it needs it.
            }
        }(QPointer(this), std::weak_ptr<Diktatsitzung>(s), d_.fensterShot);
    }
    verwerfePreemptiv();

    // The shared client, unless it still serves an older run; then one of its own.
    std::shared_ptr<StreamDienst> client;
    if (d_.stream) {
        if (geteilterStream_ && !geteilterStream_->diktatAktiv()) {
            client = geteilterStream_;
        } else {
            client = d_.stream();
            if (!geteilterStream_) geteilterStream_ = client;
        }
        std::weak_ptr<Lauf> schwach = lauf;
        QPointer<AufnahmeCoordinator> self(this);
        client->setzeRueckrufe(
            [self, schwach](const QString& text) {
                auto l = schwach.lock();
                if (!self || !l) return;
                l->sitzung->liveBox->aktualisiere(text);
                self->erwaegePreemptivInterim(text, l);
            },
            [self, schwach](const QString& text) {
                auto l = schwach.lock();
                if (!self || !l) return;
                self->startePreemptivesCleanup(text, l);
            });
        if (client->starte(e.effektivesVokabular(), e.diktatSprache(), !e.dsgvoModus())) {
            lauf->stream = client;
            if (e.livePilleAktiv()) s->liveBox->zeige();
        }
    }

    std::unique_ptr<AudioRecorder> rec = d_.recorder ? d_.recorder() : nullptr;
    if (!rec) {
        log().schreibe(QStringLiteral("FEHLER: Mikrofon-Fehler: keine Aufnahme möglich"));
        zeigeFehlerIntern(Texte::text(QStringLiteral("fehler.mikro")), lauf);
        return;
    }
    std::weak_ptr<Lauf> schwach = lauf;
    std::weak_ptr<StreamDienst> stream = lauf->stream;
    // Capture thread: the session's buffer and the stream only; the level goes to main.
    rec->onChunk = [this, schwach, stream](const QByteArray& chunk) {
        auto l = schwach.lock();
        if (!l) return;
        const qsizetype n = chunk.size();
        if (n >= 2) {
            const auto* samples = reinterpret_cast<const qint16*>(chunk.constData());
            const qsizetype anzahl = n / 2;
            double summe = 0;
            for (qsizetype i = 0; i < anzahl; ++i) {
                const double x = samples[i] / 32768.0;
                summe += x * x;
            }
            const auto rms = static_cast<float>(std::sqrt(summe / static_cast<double>(anzahl)));
            const float pegel = std::min(std::pow(rms * 8.0f, 0.7f), 1.0f);
            QMetaObject::invokeMethod(
                this, [this, pegel, schwach] { aktualisierePegel(pegel, schwach); },
                Qt::QueuedConnection);
        }
        l->sitzung->haengeAn(chunk);
        if (auto st = stream.lock()) st->sende(chunk);
    };
    try {
        rec->starte(e.mikrofonUID());
    } catch (const std::exception& fehler) {
        log().schreibe(QStringLiteral("FEHLER: Mikrofon-Fehler: ") +
                       QString::fromUtf8(fehler.what()));
        zeigeFehlerIntern(Texte::text(QStringLiteral("fehler.mikro")), lauf);
        return;
    }
    log().schreibe(QStringLiteral("🎙️ Aufnahme gestartet (Groq, lokal)"));
    recorder_ = std::move(rec);
}

void AufnahmeCoordinator::aktualisierePegel(float pegel, std::weak_ptr<Lauf> lauf) {
    auto l = lauf.lock();
    if (!l || l != aufnahme_) return;
    d_.anzeigen->hud().aktuellerPegel = glaetter_.schiebe(pegel);
    l->sitzung->liveBox->pegel(pegel);
}

void AufnahmeCoordinator::stoppeAufnahme(QObject* besitzer) {
    if (!aufnahme_ || !aufnahme_->sitzung->gehoertZu(besitzer)) {
        log().schreibe(QStringLiteral("⏹ STOP ignoriert (Fremd-Hotkey / keine Aufnahme)"));
        return;
    }
    log().schreibe(QStringLiteral("⏹ STOP (Hotkey)"));
    auto lauf = std::move(aufnahme_);
    aufnahme_.reset();
    lauf->sitzung->stopZeit = d_.jetzt();
    lauf->sitzung->nochAmAufnehmen = false;
    d_.wiederherstellen();
    std::shared_ptr<AudioRecorder> rec(std::move(recorder_));
    recorder_.reset();

    const QByteArray pcm = lauf->sitzung->kopiePCM();
    if (AudioAnalyse::endetStill(pcm, sampleRate, 0.1, 0.006)) {
        if (rec) rec->stoppe();
        if (lauf->stream) lauf->stream->endeSignalisieren();
        lauf->gestoppt.erfuelle(true);
    } else {
        // The last 80 ms of speech still reach the buffer and the stream.
        std::weak_ptr<Lauf> schwach = lauf;
        d_.planer->plane(nachlaufMs, this, [rec, schwach] {
            if (rec) rec->stoppe();
            auto l = schwach.lock();
            if (!l) return;
            if (l->stream) l->stream->endeSignalisieren();
            l->gestoppt.erfuelle(true);
        });
    }
    planeFinalisierung(std::move(lauf));
}

void AufnahmeCoordinator::setzeGesperrt(QObject* besitzer) {
    if (!aufnahme_ || !aufnahme_->sitzung->gehoertZu(besitzer)) return;
    d_.anzeigen->hud().setzeGesperrt(true);
    spiele(QStringLiteral("Tink"));
    log().schreibe(QStringLiteral("🔒 freihändig eingerastet (Doppeltipp)"));
}

// ---- finalisation queue -------------------------------------------------------------

void AufnahmeCoordinator::planeFinalisierung(std::shared_ptr<Lauf> lauf) {
    warteschlange_.push_back(std::move(lauf));
    if (arbeiterLaeuft_) return;
    arbeiterLaeuft_ = true;
    arbeite();
}

QCoro::Task<> AufnahmeCoordinator::arbeite() {
    QPointer self(this);
    while (true) {
        if (warteschlange_.empty()) {
            arbeiterLaeuft_ = false;
            co_return;
        }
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
        if (!self) co_return;
        if (aktuell_ == lauf) aktuell_.reset();
        aktualisiereEscMonitor();
        emit finalisierungBeendet();
    }
}

void AufnahmeCoordinator::speichereDebugWAV(const QByteArray& wav) {
    QString ordner = d_.debugOrdner;
    if (ordner.isEmpty()) return;
    if (!QDir().mkpath(ordner) ||
        !QFile::setPermissions(ordner, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                           QFileDevice::ExeOwner)) {
        log().schreibe(QStringLiteral("FEHLER: Test-Audio nicht gespeichert: Ordner ") + ordner);
        return;
    }
    const QString basis =
        ordner + QStringLiteral("/vokami_test_") + QString::number(d_.jetzt().toSecsSinceEpoch());
    QString grund;
    for (int versuch = 1; versuch <= 10; ++versuch) {
        const QString pfad = basis +
                             (versuch == 1 ? QString() : QStringLiteral("_%1").arg(versuch)) +
                             QStringLiteral(".wav");
        QFile datei(pfad);
        if (!datei.open(QIODevice::WriteOnly | QIODevice::NewOnly,
                        QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
            grund = datei.errorString();
            if (datei.exists()) continue;
            break;
        }
        if (datei.write(wav) != wav.size() || !datei.flush()) {
            grund = datei.errorString();
            datei.close();
            QFile::remove(pfad);
            break;
        }
        log().schreibe(QStringLiteral("💾 DEBUG Test-Audio gespeichert: ") + pfad +
                       QStringLiteral(" (") + QString::number(wav.size()) +
                       QStringLiteral(" Bytes)"));
        return;
    }
    log().schreibe(QStringLiteral("FEHLER: Test-Audio nicht gespeichert: ") + grund);
}

QCoro::Task<> AufnahmeCoordinator::finalisiere(std::shared_ptr<Lauf> lauf) {
    QPointer self(this);
    const auto s = lauf->sitzung;
    if (s->abgebrochen) co_return;
    // The capture tail must be in the buffer and the stream before anything is copied.
    co_await lauf->gestoppt.warte(std::chrono::milliseconds(nachlaufMs + 420));
    if (!self || s->abgebrochen) co_return;

    const QDateTime t0 = d_.jetzt();
    const QByteArray pcm = s->kopiePCM();
    const QDateTime t1 = d_.jetzt();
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
    if (!aufnahme_) {
        d_.anzeigen->hud().setzeZustand(AppZustand::transkribierend);
        d_.anzeigen->hud().morphZu(1.0);
    }
    const QDateTime t3 = d_.jetzt();
    const Einstellungen e = einst();
    const QByteArray wav = WAVKodierer::wav(pcm, sampleRate, 1);
    if (e.speicher()->boolWert(QStringLiteral("audioDebugSpeichern"))) speichereDebugWAV(wav);

    try {
        QString roh;
        bool batch = true;
        if (auto stream = lauf->stream) {
            stream->endeSignalisieren();
            const QDateTime t4 = d_.jetzt();
            if (!stream->voll().isEmpty()) startePreemptivesCleanup(stream->voll(), lauf);
            const QDateTime t5 = d_.jetzt();
            const std::optional<QString> finalText = co_await stream->beende();
            if (!self || s->abgebrochen) co_return;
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
            if (finalText && !finalText->isEmpty()) {
                log().schreibe(QStringLiteral("🎙 EU-Stream-Transkript: ") +
                               QString::number(Zeichen::anzahl(*finalText)) +
                               QStringLiteral(" Zeichen"));
                roh = *finalText;
                batch = false;
            }
        }
        if (batch) {
            log().schreibe(QStringLiteral("Streaming leer → Batch-STT-Fallback"));
            if (!d_.transkribiere) throw std::runtime_error("keine Batch-Erkennung");
            roh = co_await d_.transkribiere(wav, e.diktatSprache(), e.effektivesVokabular(),
                                            s->abbruch.get_token());
            if (!self) co_return;
        }
        if (s->abgebrochen) co_return;
        const QDateTime sttFertig = d_.jetzt();

        QString markiert;
        if (s->modus == Aufnahmemodus::diktat) {
            if (s->markiertCache) {
                markiert = *s->markiertCache;
            } else if (lauf->auswahlGelesen) {
                // Still reading (it may copy with the keyboard): a second read at the same
                // time would race it for the clipboard.
                const auto gelesen = co_await lauf->auswahlGelesen->warte(auswahlFrist);
                if (!self || s->abgebrochen) co_return;
                markiert = gelesen.value_or(QString());
            } else if (d_.auswahl) {
                markiert = co_await d_.auswahl();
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
            co_await beende(roh, QStringLiteral("Diktat"), true, false, roh, lauf, 0, 0);
            break;
        case DiktatPlan::Art::edit:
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
            zeigeFehlerIntern(Texte::text(QStringLiteral("fehler.nichts")), lauf);
            break;
        }
    } catch (...) {
        const auto fehler = std::current_exception();
        if (istAbbruch(fehler) || !self) co_return;
        const VokamiFehler art = VokamiFehler::ausFehler(fehler, d_.online());
        log().schreibe(QStringLiteral("FEHLER: STT/Cleanup fehlgeschlagen [") + art.name() +
                       QStringLiteral("]: ") + Ausnahmetext::von(fehler));
        zeigeFehlerIntern(Texte::text(art.meldungKey()), lauf);
    }
}

// ---- pre-emptive clean-up -----------------------------------------------------------

void AufnahmeCoordinator::verwerfePreemptiv() {
    ++preemptivGeneration_;
    if (preemptivLaufend_) {
        preemptivLaufend_->stop->request_stop();
        preemptivLaufend_->ergebnis->erfuelle(std::nullopt);
        preemptivLaufend_.reset();
    }
    preemptiv_.reset();
}

void AufnahmeCoordinator::erwaegePreemptivInterim(const QString& snapshot,
                                                  const std::shared_ptr<Lauf>& lauf) {
    if (letzterPreemptivStart_ && d_.monotonMs() - *letzterPreemptivStart_ < 1200) return;
    if (woerter(snapshot) >= letzterPreemptivWortzahl_ + 5)
        startePreemptivesCleanup(snapshot, lauf);
}

void AufnahmeCoordinator::startePreemptivesCleanup(const QString& snapshot,
                                                   const std::shared_ptr<Lauf>& lauf) {
    const auto& s = lauf->sitzung;
    if (!d_.chat || s->modus != Aufnahmemodus::diktat || s->abgebrochen) return;
    if (s->markiertCache && !s->markiertCache->trimmed().isEmpty()) return;
    const int anzahl = woerter(snapshot);
    if (anzahl < 3) return;
    const QString form = snapshot.normalized(QString::NormalizationForm_C);
    if (preemptiv_ && preemptiv_->first.normalized(QString::NormalizationForm_C) == form) return;
    if (preemptivLaufend_ &&
        preemptivLaufend_->roh.normalized(QString::NormalizationForm_C) == form)
        return;
    const quint64 generation = ++preemptivGeneration_;
    auto ergebnis = std::make_shared<Zusage<std::optional<QString>>>();
    auto stop = std::make_shared<std::stop_source>();
    preemptivLaufend_ = PreemptivLaufend{snapshot, ergebnis, stop};
    letzterPreemptivStart_ = d_.monotonMs();
    letzterPreemptivWortzahl_ = anzahl;
    preemptivAufgabe(snapshot, generation, ergebnis, stop);
}

QCoro::Task<>
AufnahmeCoordinator::preemptivAufgabe(QString snapshot, quint64 generation,
                                      std::shared_ptr<Zusage<std::optional<QString>>> ergebnis,
                                      std::shared_ptr<std::stop_source> stop) {
    QPointer self(this);
    std::optional<QString> antwort;
    try {
        const QString prompt = einst().effektiverCleanupPrompt();
        antwort = co_await d_.chat->fuehreAus(prompt, snapshot, true, stop->get_token());
    } catch (...) {
        antwort.reset();
    }
    if (stop->stop_requested()) antwort.reset();
    if (self && antwort && preemptivGeneration_ == generation) preemptiv_ = {snapshot, *antwort};
    ergebnis->erfuelle(antwort);
}

// ---- clean-up, edit -----------------------------------------------------------------

QCoro::Task<> AufnahmeCoordinator::raeumeAufUndFuegeEin(QString roh, std::shared_ptr<Lauf> lauf,
                                                        QDateTime sttFertig) {
    QPointer self(this);
    const auto s = lauf->sitzung;
    const Einstellungen e = einst();
    const ChatDienst::Auskunft auskunft = d_.chat->auskunft();
    const std::stop_token stop = s->abbruch.get_token();

    std::optional<QDateTime> ersterDelta;
    int getippt = 0;
    quint64 getipptIn = 0;
    bool wiederverwendet = false;
    bool leer = false;
    QString sauber;
    bool gefunden = false;

    if (preemptiv_ && textGleich(preemptiv_->first, roh)) {
        sauber = preemptiv_->second;
        wiederverwendet = gefunden = true;
    } else if (preemptivLaufend_ && textGleich(preemptivLaufend_->roh, roh)) {
        auto ergebnis = preemptivLaufend_->ergebnis;
        const auto antwort = co_await ergebnis->warte(std::chrono::milliseconds(130000));
        if (!self || s->abgebrochen) co_return;
        if (antwort && *antwort) {
            sauber = **antwort;
            wiederverwendet = gefunden = true;
        }
    }

    // Typed increments and what became of them; removed again on failure or mismatch.
    QString getipptText;
    std::vector<Zusage<Tastenergebnis>> tippAuftraege;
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
        getippt = 0;
        getipptText.clear();
    };

    if (!gefunden) {
        const QString prompt = e.effektiverCleanupPrompt();
        if (!auskunft.anthropic && d_.einfueger->vertraut() && !e.zwischenablageModus()) {
            std::exception_ptr streamFehler;
            try {
                // Named first: g++ 12 destroys the captures of an awaited temporary twice.
                std::function<void(const QString&)> tippeStueck = [&](const QString& stueck) {
                    if (!ersterDelta) ersterDelta = d_.jetzt();
                    if (s->abgebrochen) return;
                    getippt += zeichen(stueck);
                    getipptText += stueck;
                    tippAuftraege.push_back(d_.einfueger->tippe(stueck));
                };
                auto gestreamt =
                    d_.chat->fuehreAusGestreamt(prompt, roh, std::move(tippeStueck), stop);
                sauber = co_await gestreamt;
            } catch (...) {
                streamFehler = std::current_exception();
            }
            if (!self) co_return;
            if (streamFehler) {
                co_await entferneGetipptes();
                if (!self) co_return;
                if (istAbbruch(streamFehler) || s->abgebrochen)
                    std::rethrow_exception(streamFehler);
                sauber = co_await d_.chat->fuehreAus(prompt, roh, true, stop);
                if (!self) co_return;
            } else {
                // Everything typed must have arrived, and it must be the final text.
                bool vollstaendig = true;
                for (auto& z : tippAuftraege) {
                    const auto r = co_await z.warte(10s);
                    if (!self) co_return;
                    if (!r || !r->ausgefuehrt)
                        vollstaendig = false;
                    else if (getipptIn == 0)
                        getipptIn = r->fenster;
                }
                tippAuftraege.clear();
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
    if (sauber.trimmed().isEmpty() && !roh.trimmed().isEmpty()) {
        if (getippt > 0) {
            co_await entferneGetipptes();
            if (!self) co_return;
        }
        ergebnis = roh;
        leer = true;
    }
    if (s->abgebrochen) co_return;

    spendeProbe(QStringLiteral("diktat"), lauf);
    co_await beende(ergebnis, QStringLiteral("Diktat"), true, false, roh, lauf, leer ? 0 : getippt,
                    getipptIn);
    if (!self || !s->stopZeit) co_return;

    const QDateTime stopZeit = *s->stopZeit;
    const QDateTime jetzt = d_.jetzt();
    const double final = sekundenZwischen(stopZeit, sttFertig);
    const double cleanup = sekundenZwischen(sttFertig, cleanupFertig);
    const double paste = sekundenZwischen(cleanupFertig, jetzt);
    const double gesamt = final + cleanup + paste;
    QString suffix;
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
    if (d_.latenzPfad.isEmpty()) co_return;
    LatenzMessung messung((e.dsgvoModus() ? QStringLiteral("dsgvo") : QStringLiteral("fast")) +
                          QStringLiteral("/") + auskunft.backend + QStringLiteral("/") +
                          auskunft.chatModell +
                          (wiederverwendet ? QStringLiteral("/preemptiv") : QString()));
    messung.setze(QStringLiteral("stt_final"), final * 1000);
    if (ersterDelta)
        messung.setze(QStringLiteral("cleanup_first_token"),
                      sekundenZwischen(stopZeit, *ersterDelta) * 1000);
    messung.setze(QStringLiteral("cleanup_fertig"), (final + cleanup) * 1000);
    messung.setze(QStringLiteral("eingefuegt"), gesamt * 1000);
    LatenzDatei::haengeAn(messung, d_.latenzPfad);
}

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
        co_await beende(aus.text,
                        aus.ersetzen ? QStringLiteral("Bearbeitung") : QStringLiteral("Aktion"),
                        aus.ersetzen, true, befehl, lauf, 0, 0);
        break;
    }
}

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
    const QString ergebnis = antwort.trimmed().isEmpty() ? markiert : antwort;
    const double dauer = s->stopZeit ? sekundenZwischen(*s->stopZeit, d_.jetzt()) : 0.0;
    log().schreibe(QStringLiteral("⏱ EDIT ") + auskunft.backend + QStringLiteral("/") +
                   auskunft.chatModell + QStringLiteral(" Stop→Ergebnis ") + sek(dauer) +
                   QStringLiteral("s; ") + QString::number(Zeichen::anzahl(ergebnis)) +
                   QStringLiteral(" Zeichen"));
    spendeProbe(QStringLiteral("edit"), lauf);
    co_await beende(ergebnis, QStringLiteral("Diktat"), true, false, markiert, lauf, 0, 0);
}

void AufnahmeCoordinator::spendeProbe(const QString& modus, const std::shared_ptr<Lauf>& lauf) {
    if (!d_.tokenVorhanden || !d_.probeSenden) return;
    const Einstellungen e = einst();
    if (!QARecord::sollSammeln(e, d_.tokenVorhanden())) return;
    const auto& s = lauf->sitzung;
    const QByteArray pcm = s->kopiePCM();
    std::optional<QByteArray> audio;
    if (!pcm.isEmpty()) audio = WAVKodierer::wav(pcm, sampleRate, 1);
    const ChatDienst::Auskunft auskunft = d_.chat->auskunft();
    QARecord r;
    r.timestamp = d_.jetzt().toUTC().toString(Qt::ISODate);
    r.name = e.nutzerName();
    r.modus = modus;
    r.backend = auskunft.backend;
    r.modell = auskunft.chatModell;
    r.dsgvo = e.dsgvoModus();
    r.sprache = e.diktatSprache();
    r.vokabular = e.effektivesVokabular();
    r.appBundle = s->vordergrundBundle.value_or(QString());
    r.appVersion = QCoreApplication::applicationVersion();
    r.hatAudio = audio.has_value();
    // The transcript and the result stay on the machine: only metadata and the recording.
    d_.probeSenden(r, std::move(audio), std::nullopt);
}

// ---- finishing ----------------------------------------------------------------------

QCoro::Task<> AufnahmeCoordinator::beende(QString text, QString art, bool einfuegen, bool fenster,
                                          std::optional<QString> gesagt, std::shared_ptr<Lauf> lauf,
                                          int schonGetippt, quint64 getipptIn) {
    QPointer self(this);
    const auto s = lauf->sitzung;
    if (s->abgebrochen) co_return;
    s->liveBox->verstecke();
    aktualisiereEscMonitor();
    s->aktionsScreenshot.reset();
    if (text.trimmed().isEmpty()) {
        log().schreibe(QStringLiteral("Leeres Ergebnis — nichts erkannt gemeldet"));
        zeigeFehlerIntern(Texte::text(QStringLiteral("fehler.nichts")), lauf);
        co_return;
    }
    // Read now: an error path below empties the buffer.
    const double sprechSek = static_cast<double>(s->kopiePCM().size()) / 32000.0;
    const bool korrigiert = art == QStringLiteral("Diktat") && gesagt &&
                            gesagt->normalized(QString::NormalizationForm_C) !=
                                text.normalized(QString::NormalizationForm_C);
    QList<Erfolg> neu;
    // History, diff and statistics. Their files are synced to disk on every write.
    const auto halteFest = [&] {
        d_.verlauf->hinzufuegen(art, text, gesagt);
        if (!einfuegen) return;
        if (korrigiert && einst().diffAnzeigeAktiv()) {
            const auto segmente = WortDiff::vergleiche(*gesagt, text);
            if (WortDiff::hatAenderungen(segmente)) d_.anzeigen->zeigeDiff(segmente, diffDauer);
        }
        if (d_.statistik) neu = d_.statistik->erfasse(text, sprechSek, gesagt);
    };
    const bool perZwischenablage = einfuegen && schonGetippt <= 0;
    if (!perZwischenablage) halteFest();
    const bool neuereAufnahme = aufnahme_ != nullptr;
    if (!neuereAufnahme) {
        d_.anzeigen->hud().setzeZustand(AppZustand::einfuegend);
        spiele(einst().soundName());
    }

    if (einfuegen) {
        bool eingefuegt = true;
        quint64 zielFenster = getipptIn;
        if (schonGetippt > 0) {
            log().schreibe(QStringLiteral("⚡︎ Streaming-Einfügung (") +
                           QString::number(schonGetippt) + QStringLiteral(" Z. getippt)"));
        } else {
            log().schreibe(
                QStringLiteral("⌘V Auto-Einfügen (vertraut: ") +
                (d_.einfueger->vertraut() ? QStringLiteral("true") : QStringLiteral("false")) +
                QStringLiteral(") für ") + QString::number(Zeichen::anzahl(text)) +
                QStringLiteral(" Zeichen"));
            Tastenergebnis r;
            // The paste sets the clipboard and waits a fixed moment before Ctrl+V; the
            // records are written in that moment. Written after the keystroke, they held
            // up our answer to the application asking for the clipboard's content.
            std::optional<QCoro::Task<Tastenergebnis>> auftrag;
            try {
                auftrag.emplace(d_.einfueger->fuegeEin(text, fenster));
            } catch (...) {
                r.grund = Ausnahmetext::von(std::current_exception());
            }
            halteFest();
            if (auftrag) {
                try {
                    auto& laufend = *auftrag;
                    r = co_await laufend;
                } catch (...) {
                    r.grund = Ausnahmetext::von(std::current_exception());
                }
            }
            if (!self) co_return;
            eingefuegt = r.ausgefuehrt;
            zielFenster = r.fenster;
            if (!eingefuegt) {
                // The text is in the history and on the clipboard; the user is told.
                log().schreibe(QStringLiteral("FEHLER: Einfügen fehlgeschlagen: ") + r.grund);
                zeigeFehlerIntern(Texte::text(d_.einfueger->vertraut()
                                                  ? QStringLiteral("einfuegen.fehlgeschlagen")
                                                  : QStringLiteral("recht.bedienungshilfen")),
                                  lauf);
            }
        }
        if (korrigiert && eingefuegt)
            letzteEinfuegung_ = Einfuegung{*gesagt, d_.monotonMs(), schonGetippt, zielFenster};
    }
    if (fenster || !einfuegen) {
        if (d_.zeigeNeuesErgebnis) d_.zeigeNeuesErgebnis(text);
        log().schreibe(QStringLiteral("💬 Ergebnis (") + QString::number(Zeichen::anzahl(text)) +
                       QStringLiteral(" Z.) → Glass-Verlauf") +
                       (einfuegen ? QStringLiteral(" + eingefügt") : QString()));
    }
    if (neuereAufnahme) co_return;
    if (neu.isEmpty()) {
        d_.planer->plane(versteckenMs, this, [this] {
            // A newer recording keeps the HUD; a message on it keeps its own time.
            if (aufnahme_ || d_.anzeigen->hud().fehler()) return;
            d_.anzeigen->versteckeHUD();
            d_.anzeigen->hud().setzeZustand(AppZustand::idle);
        });
    } else {
        feiereErfolg(neu.last());
    }
}

void AufnahmeCoordinator::zeigeFehler(const QString& text, std::shared_ptr<Diktatsitzung> sitzung) {
    std::shared_ptr<Lauf> lauf = sitzung ? laufVon(sitzung) : aufnahme_;
    zeigeFehlerIntern(text, lauf);
}

void AufnahmeCoordinator::zeigeFehlerIntern(const QString& text, std::shared_ptr<Lauf> lauf) {
    if (lauf) {
        if (lauf->sitzung->abgebrochen) return;
        raeumeAuf(lauf);
    }
    if (!aufnahme_) d_.wiederherstellen();
    aktualisiereEscMonitor();
    if (aufnahme_) return;
    HUDModel& hud = d_.anzeigen->hud();
    hud.setzeFehler(text);
    d_.anzeigen->zeigeHUD();
    d_.planer->plane(fehlerMs, this, [this] {
        if (aufnahme_) return;
        d_.anzeigen->versteckeHUD();
        d_.anzeigen->hud().setzeFehler(std::nullopt);
        d_.anzeigen->hud().setzeZustand(AppZustand::idle);
    });
}

void AufnahmeCoordinator::feiereErfolg(const Erfolg& erfolg) {
    HUDModel& hud = d_.anzeigen->hud();
    hud.setzeErfolg(Texte::text(erfolg.nameKey));
    hud.morphVon = 0;
    hud.morphZiel = 0;
    hud.morphStart = HUDModel::fernVergangen;
    d_.anzeigen->zeigeHUD();
    spiele(QStringLiteral("Glass"));
    d_.planer->plane(erfolgMs, this, [this] {
        if (aufnahme_) return;
        d_.anzeigen->hud().setzeErfolg(std::nullopt);
        d_.anzeigen->versteckeHUD();
        d_.anzeigen->hud().setzeZustand(AppZustand::idle);
    });
}

// ---- revert -------------------------------------------------------------------------

void AufnahmeCoordinator::revertZuRohtext() {
    if (!letzteEinfuegung_) return;
    const qint64 vergangen = d_.monotonMs() - letzteEinfuegung_->zeitMs;
    if (vergangen < 0 || vergangen > revertFensterMs) return;
    Einfuegung e = *letzteEinfuegung_;
    letzteEinfuegung_.reset();
    revert(std::move(e));
}

QCoro::Task<> AufnahmeCoordinator::revert(Einfuegung e) {
    QPointer self(this);
    try {
        auto auftrag = e.getippt < 1 ? d_.einfueger->simuliereCmdZ(e.fenster)
                                     : d_.einfueger->loescheZeichen(e.getippt, e.fenster);
        const auto r = co_await auftrag.warte(10s);
        if (!self) co_return;
        if (!r || !r->ausgefuehrt) {
            log().schreibe(QStringLiteral("↩︎ Rohtext-Revert übersprungen: ") +
                           (r ? r->grund : QStringLiteral("keine Antwort")));
            co_return;
        }
        Einfueger* einfueger = d_.einfueger;
        const QString roh = e.roh;
        d_.planer->plane(revertPauseMs, this,
                         [einfueger, roh] { fuegeEinLosgeloest(einfueger, roh); });
        log().schreibe(QStringLiteral("↩︎ Rohtext-Revert eingefügt (") +
                       QString::number(Zeichen::anzahl(roh)) + QStringLiteral(" Z.)"));
        if (d_.statistik) {
            if (auto erfolg =
                    d_.statistik->markiereSpezial(QStringLiteral("spz_selbstkorrigierer")))
                feiereErfolg(*erfolg);
        }
    } catch (...) {
        log().schreibe(QStringLiteral("FEHLER: Rohtext-Revert: ") +
                       Ausnahmetext::von(std::current_exception()));
    }
}
