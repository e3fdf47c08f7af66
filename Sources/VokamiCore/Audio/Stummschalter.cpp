/*
 * Lowers or mutes the default output and later puts back what was there before. The old state
 * lives in `vorher_` while this object runs and in a small JSON file that outlasts a crash. The
 * file is written before the device is touched and deleted once the restore succeeds or is no
 * longer wanted. A leftover file from an earlier run is settled by `raeumeAuf`, which acts only
 * while nothing is lowered.
 */
#include "VokamiCore/Audio/Stummschalter.h"

#include "VokamiCore/Grundlagen/DateiLog.h"
#include "VokamiCore/Grundlagen/Pfade.h"
#include "VokamiCore/Grundlagen/SichereDatei.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace {

QJsonArray alsJson(const std::vector<double>& werte) {
    QJsonArray a;
    for (double w : werte)
        a.append(w);
    return a;
}

// Accepts only a non-empty array made up entirely of numbers; one wrong entry rejects the whole
// list, so a half-read volume set is never applied.
std::optional<std::vector<double>> ausJson(const QJsonValue& wert) {
    if (!wert.isArray()) return std::nullopt;
    std::vector<double> werte;
    for (const QJsonValue& w : wert.toArray()) {
        if (!w.isDouble()) return std::nullopt;
        werte.push_back(w.toDouble());
    }
    if (werte.empty()) return std::nullopt;
    return werte;
}

// An empty `grund` means the save succeeded. On false the caller must leave the device alone,
// since the change could not be undone after a crash.
bool gesichert(const QString& grund) {
    if (grund.isEmpty()) return true;
    log().schreibe(QStringLiteral("FEHLER: Lautstärke-Zustand nicht gespeichert (") + grund +
                   QStringLiteral(") — die Ausgabe wird nicht abgesenkt"));
    return false;
}

} // namespace

Stummschalter::Stummschalter(std::unique_ptr<Lautstaerke> ausgabe, QString zustandsdatei)
    : ausgabe_(std::move(ausgabe))
    , datei_(std::move(zustandsdatei)) {}

// Ending the object while the output is lowered also restores it.
Stummschalter::~Stummschalter() {
    wiederherstellen();
}

QString Stummschalter::standardZustandsdatei() {
    return Pfade::zustand() + QStringLiteral("/stummschalter.json");
}

void Stummschalter::absenken(int prozent) {
    // A second call while lowered must not read the device again: it would record the lowered
    // volume as the original. 100 percent or more asks for no reduction.
    if (vorher_ || prozent > 99) return;
    const std::optional<Pegelstand> stand = ausgabe_->lese();
    if (!stand) return;

    if (!stand->kanaele.empty()) {
        Vorher v;
        v.geraet = stand->geraet;
        v.kanaele = stand->kanaele;
        // Every channel gets the same target: 30 gives 0.3 each, and a negative percentage counts
        // as 0.
        v.gesetzt.assign(stand->kanaele.size(), std::max(prozent, 0) / 100.0);
        // Saved before the change: a crash right after it can still be undone.
        if (!gesichert(speichere(v))) return;
        vorher_ = v;
        ausgabe_->setze({v.geraet, v.gesetzt, std::nullopt});
        // The device may round what it was given; remember what it really holds.
        if (auto neu = ausgabe_->lese(v.geraet);
            neu && !neu->kanaele.empty() && neu->kanaele != v.gesetzt) {
            // The clean-up compares volumes exactly, so the file needs the device's own figure; if
            // 0.3 was stored as 0.2999, the requested value would no longer match.
            vorher_->gesetzt = neu->kanaele;
            if (const QString grund = speichere(*vorher_); !grund.isEmpty())
                log().schreibe(QStringLiteral("FEHLER: Lautstärke-Zustand nicht aktualisiert (") +
                               grund + QStringLiteral(")"));
        }
        return;
    }

    // Without channel volumes only full silence can be imitated, by muting; a request such as 30
    // percent leaves the device as it is.
    if (prozent == 0 && stand->stumm) {
        Vorher v;
        v.geraet = stand->geraet;
        v.stummModus = true;
        v.warStumm = *stand->stumm;
        if (!v.warStumm) {
            if (!gesichert(speichere(v))) return;
            vorher_ = v;
            ausgabe_->setze({v.geraet, {}, true});
        } else {
            // Already muted: nothing changes on the device, so no file is needed. The state is
            // still kept, so further calls return early and the restore leaves the mute on.
            vorher_ = v;
        }
    }
}

void Stummschalter::wiederherstellen() {
    if (!vorher_) return;
    // The state is cleared before the device is called, so a second restore, such as the one from
    // the destructor, does nothing.
    const Vorher v = *std::exchange(vorher_, std::nullopt);
    // Keep the file when the device could not be reached: the next start retries.
    if (stelleHer(v)) loescheDatei();
}

bool Stummschalter::stelleHer(const Vorher& v) {
    // A device that was muted beforehand counts as restored without being touched.
    if (v.stummModus) return v.warStumm || ausgabe_->setze({v.geraet, {}, false});
    return ausgabe_->setze({v.geraet, v.kanaele, std::nullopt});
}

void Stummschalter::raeumeAuf() {
    // While lowered, the file describes the current change and must stay.
    if (vorher_) return;
    if (!QFileInfo::exists(datei_)) return;
    const std::optional<Vorher> v = ladeDatei();
    if (!v) {
        // A file that yields no usable state is deleted instead of being tried again at each
        // start.
        loescheDatei();
        return;
    }
    const std::optional<Pegelstand> stand = ausgabe_->lese(v->geraet);
    if (!stand) return; // device absent now; it may come back
    // Only what is still exactly our own change is undone: a value the user has set
    // since is theirs.
    const bool nochUnseres =
        v->stummModus ? stand->stumm.value_or(false) : stand->kanaele == v->gesetzt;
    // If the user has changed the value since, the file is dropped without touching the device; if
    // restoring fails, it stays for another try.
    if (!nochUnseres || stelleHer(*v)) loescheDatei();
}

QString Stummschalter::speichere(const Vorher& v) {
    QJsonObject o{{QStringLiteral("geraet"), v.geraet}};
    // The presence of "stumm" marks mute mode when the file is loaded; volume mode writes the two
    // lists instead.
    if (v.stummModus) {
        o.insert(QStringLiteral("stumm"), v.warStumm);
    } else {
        o.insert(QStringLiteral("kanaele"), alsJson(v.kanaele));
        o.insert(QStringLiteral("gesetzt"), alsJson(v.gesetzt));
    }
    Pfade::erzeugePrivatenOrdner(QFileInfo(datei_).absolutePath());
    return SichereDatei::ersetze(datei_, QJsonDocument(o).toJson(QJsonDocument::Compact));
}

std::optional<Stummschalter::Vorher> Stummschalter::ladeDatei() const {
    QFile f(datei_);
    if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
    // Reads at most 64 KiB. Invalid JSON turns into an empty object, which the check for an empty
    // device name then rejects.
    const QJsonObject o = QJsonDocument::fromJson(f.read(64 * 1024)).object();
    Vorher v;
    v.geraet = o.value(QStringLiteral("geraet")).toString();
    if (v.geraet.isEmpty()) return std::nullopt;
    if (o.value(QStringLiteral("stumm")).isBool()) {
        v.stummModus = true;
        v.warStumm = o.value(QStringLiteral("stumm")).toBool();
        return v;
    }
    auto kanaele = ausJson(o.value(QStringLiteral("kanaele")));
    auto gesetzt = ausJson(o.value(QStringLiteral("gesetzt")));
    if (!kanaele || !gesetzt) return std::nullopt;
    v.kanaele = std::move(*kanaele);
    v.gesetzt = std::move(*gesetzt);
    return v;
}

void Stummschalter::loescheDatei() {
    QFile::remove(datei_);
}
