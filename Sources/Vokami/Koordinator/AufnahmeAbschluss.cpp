// The coordinator's finish of a run: insertion, history, statistics, errors, and the revert.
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
    // History and statistics. Each change hands a snapshot to the store's writer thread;
    // nothing here waits on the disk. The history comes once the text is in place: the
    // user waits for the text, not for the record of it.
    const QPointer<VerlaufStore> verlauf(d_.verlauf);
    const auto halteVerlaufFest = [verlauf, art, text, gesagt] {
        if (verlauf) verlauf->hinzufuegen(art, text, gesagt);
    };
    const auto halteStatistikFest = [&] {
        if (einfuegen && d_.statistik) neu = d_.statistik->erfasse(text, sprechSek, gesagt);
    };
    const auto zeigeDiff = [&] {
        if (!einfuegen || !korrigiert || !einst().lies(Einst::diffAnzeigeAktiv)) return;
        const auto segmente = WortDiff::vergleiche(*gesagt, text);
        if (WortDiff::hatAenderungen(segmente)) d_.anzeigen->zeigeDiff(segmente, diffDauer);
    };
    const bool perZwischenablage = einfuegen && schonGetippt <= 0;
    if (!perZwischenablage) {
        halteVerlaufFest();
        halteStatistikFest();
        zeigeDiff();
    }
    const bool neuereAufnahme = aufnahme_ != nullptr;
    if (!neuereAufnahme) {
        d_.anzeigen->hud().setzeZustand(AppZustand::einfuegend);
        spiele(einst().lies(Einst::soundName));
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
            // statistics are written in that moment. Written after the keystroke, they held
            // up our answer to the application asking for the clipboard's content. The
            // history and the diff panel (a window to map and paint) come once the target
            // has the text.
            std::optional<QCoro::Task<Tastenergebnis>> auftrag;
            try {
                auftrag.emplace(d_.einfueger->fuegeEin(text, fenster));
            } catch (...) {
                r.grund = Ausnahmetext::von(std::current_exception());
            }
            halteStatistikFest();
            if (auftrag) {
                try {
                    auto& laufend = *auftrag;
                    r = co_await laufend;
                } catch (...) {
                    r.grund = Ausnahmetext::von(std::current_exception());
                }
            }
            // Kept whatever became of the paste and of the coordinator meanwhile.
            halteVerlaufFest();
            if (!self) co_return;
            zeigeDiff();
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
        if (korrigiert && eingefuegt) revert_.merke(*gesagt, schonGetippt, zielFenster);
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
    revert_.revertiere();
}
