/*
 * Fetches the front application's selection by sending it a copy shortcut, and captures its window
 * as a JPEG. For the selection, the clipboard is saved first, watched for a change after the key
 * press, and then restored. A picture goes from screenshot through kodiere, which fensterfoto runs
 * on a worker thread; kompakt and fensterShotKompakt then reduce the result to the bytes or
 * nothing.
 */
#include "Vokami/Fremdzugriff/Aktionen.h"

#include "Plattform/Bildschirmfoto.h"
#include "Plattform/Frontanwendung.h"
#include "Plattform/Injektor.h"
#include "Plattform/Terminals.h"
#include "Plattform/Zwischenablage.h"
#include "Vokami/Fremdzugriff/Fremdzugriff.h"
#include "Vokami/Fremdzugriff/Warten.h"
#include "VokamiCore/Grundlagen/DateiLog.h"

#include <QBuffer>
#include <QCoro/QCoroFuture>
#include <QImageWriter>
#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>

using namespace std::chrono_literals;

namespace Aktionen {
namespace {
constexpr int mindestBreite = 50;
constexpr qsizetype mindestBytes = 8000;
constexpr int jpegQualitaet = 50;
constexpr int abfrageMs = 10;

// Returns a promise that is already fulfilled, so a caller can wait for a refusal in the same way
// as for a real key job.
Zusage<Tastenergebnis> nichts(const QString& grund) {
    Zusage<Tastenergebnis> z;
    z.erfuelle({false, 0, grund});
    return z;
}
} // namespace

Zusage<Tastenergebnis> simuliereCmdC(Fremdzugriff& z) {
    const auto front = z.front.aktiv();
    // With no known front application the ordinary shortcut is used.
    const auto weg =
        front ? Terminals::fuer(front->klasse, front->name) : Terminals::Einfuegeweg::strgV;
    switch (weg) {
    case Terminals::Einfuegeweg::strgV:
        return z.injektor.reiheEin(Tastenauftrag::taste(Tastenauftrag::Akkord::kopieren));
    case Terminals::Einfuegeweg::strgUmschaltV:
        return z.injektor.reiheEin(Tastenauftrag::taste(Tastenauftrag::Akkord::kopierenTerminal));
    case Terminals::Einfuegeweg::tippen:
        break; // no copy shortcut there, and Ctrl+C would interrupt the program
    }
    return nichts(QStringLiteral("Terminal ohne Kopierkürzel"));
}

QCoro::Task<QString> auswahlText(Fremdzugriff& z, std::chrono::milliseconds frist) {
    QPointer<QObject> wache(z.kontext);
    // State and content are both taken before the key press, since afterwards the old content
    // could already be replaced.
    const quint64 stand = z.ablage.stand();
    const AblageInhalt vorher = z.ablage.lies();
    if (!vorher.vollstaendig) {
        log().schreibe(
            QStringLiteral("Auswahl: Zwischenablage zu groß zum Sichern, nicht kopiert"));
        co_return QString();
    }
    const auto kopiert = co_await simuliereCmdC(z).warte(5s);
    if (!wache || !kopiert || !kopiert->ausgefuehrt) co_return QString();
    // Counts the planned pauses, not measured time: with the default of 140 ms there are at most
    // 14 pauses of 10 ms, and a change ends the loop early.
    for (int gewartet = 0; z.ablage.stand() == stand && gewartet < frist.count();
         gewartet += abfrageMs) {
        if (!co_await pausiere(z.planer, z.kontext, abfrageMs) || !wache) co_return QString();
    }
    if (z.ablage.stand() == stand) co_return QString(); // nothing selected: untouched
    // The copied text has to be read before the old content goes back, as setze replaces it.
    const QString text = z.ablage.text();
    z.ablage.setze(vorher);
    co_return text;
}

QCoro::Task<QImage> screenshot(Fremdzugriff& z) {
    const auto front = z.front.aktiv();
    std::optional<FrontFenster> wahl;
    if (front) {
        // With a process id the windows of that process compete; without one the front window is
        // the sole candidate.
        auto kandidaten =
            front->pid > 0 ? z.front.fensterVon(front->pid) : std::vector<FrontFenster>{*front};
        for (const auto& f : kandidaten) {
            // The limit itself is excluded: a window 50 px wide is skipped, one of 51 px is
            // considered.
            if (!f.sichtbar || f.rahmen.width() <= mindestBreite) continue;
            // Widened before multiplying so that the area cannot overflow an int. On equal areas
            // the earlier window stays chosen.
            const qint64 flaeche = qint64(f.rahmen.width()) * f.rahmen.height();
            if (!wahl || flaeche > qint64(wahl->rahmen.width()) * wahl->rahmen.height()) wahl = f;
        }
    }
    QFuture<Bildschirmaufnahme> aufnahme = z.foto.nimm(wahl ? wahl->fenster : 0);
    const Bildschirmaufnahme a = co_await aufnahme;
    if (a.bild.isNull())
        log().schreibe(QStringLiteral("FEHLER: Bildschirmfoto-Fehler: ") + a.fehler);
    co_return a.bild;
}

namespace {
// A null image or a failed write gives the default keinBild, whereas a JPEG that is too small
// gives nichtsLesbar: 7999 bytes are refused, 8000 pass.
Fensterfoto kodiere(const QImage& bild) {
    if (bild.isNull()) return {};
    QByteArray jpeg;
    QBuffer puffer(&jpeg);
    puffer.open(QIODevice::WriteOnly);
    QImageWriter schreiber(&puffer, "jpeg");
    schreiber.setQuality(jpegQualitaet);
    // JPEG has no alpha channel, so the image is brought to an opaque format first.
    if (!schreiber.write(bild.convertToFormat(QImage::Format_RGB32))) return {};
    if (jpeg.size() < mindestBytes) return {Fensterfoto::Art::nichtsLesbar, {}};
    return Fensterfoto::aus(std::move(jpeg));
}
} // namespace

std::optional<QByteArray> kompakt(const QImage& bild) {
    Fensterfoto f = kodiere(bild);
    if (f.art != Fensterfoto::Art::bild) return std::nullopt;
    return std::move(f.jpeg);
}

QCoro::Task<Fensterfoto> fensterfoto(Fremdzugriff& z) {
    auto aufnahme = screenshot(z);
    const QImage bild = co_await std::move(aufnahme);
    if (bild.isNull()) co_return Fensterfoto{};
    // Named first: g++ 12 destroys the captures of an awaited temporary twice.
    QFuture<Fensterfoto> jpeg = QtConcurrent::run([bild] { return kodiere(bild); });
    co_return co_await jpeg;
}

QCoro::Task<std::optional<QByteArray>> fensterShotKompakt(Fremdzugriff& z) {
    auto aufnahme = fensterfoto(z);
    Fensterfoto f = co_await std::move(aufnahme);
    if (f.art != Fensterfoto::Art::bild) co_return std::nullopt;
    co_return std::move(f.jpeg);
}

} // namespace Aktionen
