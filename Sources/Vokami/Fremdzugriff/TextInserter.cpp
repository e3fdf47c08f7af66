#include "Vokami/Fremdzugriff/TextInserter.h"

#include "Plattform/Frontanwendung.h"
#include "Plattform/Injektor.h"
#include "Plattform/Terminals.h"
#include "Plattform/Zwischenablage.h"
#include "Vokami/Fremdzugriff/AblageLeihe.h"
#include "Vokami/Fremdzugriff/Fremdzugriff.h"
#include "Vokami/Fremdzugriff/Warten.h"
#include "VokamiCore/Grundlagen/DateiLog.h"
#include "VokamiCore/Grundlagen/Planer.h"

#include <QGuiApplication>
#include <QPointer>
#include <QStringList>
#include <QWindow>

#include <chrono>

using namespace std::chrono_literals;

namespace TextInserter {
namespace {
constexpr int bisZurueckgeben = 600; // ms from Ctrl+V to giving the clipboard back, at least
// A busy target may fetch our text later: the user's content goes back only once it did,
// checked this often, or at the latest after the last limit.
constexpr int abrufPruefenMs = 200;
constexpr int hoechstensBisZurueckgebenMs = 10000;
// The paste counts as done once the target fetched the text, or after this at the latest.
constexpr int hoechstensBisAbgerufenMs = 200;

Zusage<Tastenergebnis> erledigt() {
    Zusage<Tastenergebnis> z;
    z.erfuelle({true, 0, {}});
    return z;
}

std::chrono::milliseconds fristFuer(const QString& text) {
    return 10s + std::chrono::milliseconds(text.size() * 20);
}

QString nilOder(const QString& s) {
    return s.isEmpty() ? QStringLiteral("nil") : s;
}

QString strichOder(const QString& s) {
    return s.isEmpty() ? QStringLiteral("-") : s;
}

QString wahr(bool b) {
    return b ? QStringLiteral("true") : QStringLiteral("false");
}
} // namespace

namespace {
// Gives the loan back once the target fetched our text since the paste (`vorher`), or at the
// latest when `rest` ran out.
struct Rueckgabe {
    Zwischenablage* ablage;
    AblageLeihe* leihe;
    Planer* planer;
    QObject* kontext;
    quint64 vorher;
};

void gibZurueckNachAbruf(Rueckgabe r, int rest) {
    const bool abgerufen = r.ablage->abrufe() > r.vorher;
    if (abgerufen || rest <= 0) {
        // A paste whose target never fetched the text is worth a line: it pasted nothing.
        if (!abgerufen)
            log().schreibe(QStringLiteral("Zwischenablage zurückgegeben: das Ziel hat den Text "
                                          "nicht abgeholt"));
        r.leihe->gibZurueck();
        return;
    }
    r.planer->plane(abrufPruefenMs, r.kontext,
                    [r, rest] { gibZurueckNachAbruf(r, rest - abrufPruefenMs); });
}
} // namespace

QString diagnosezeile(const QString& frontKlasse) {
    QWindow* schluessel = QGuiApplication::focusWindow();
    QObject* fokus = QGuiApplication::focusObject();
    QString zeile = QStringLiteral("[DBG-CMDV] fm=") +
                    (frontKlasse.isEmpty() ? QStringLiteral("?") : frontKlasse);
    zeile +=
        QStringLiteral(" kw(title=") + (schluessel ? schluessel->title() : "nil") +
        QStringLiteral(" autosave=nil id=") +
        (schluessel ? nilOder(schluessel->objectName()) : "nil") + QStringLiteral(") fr=") +
        (fokus ? QString::fromLatin1(fokus->metaObject()->className()) : "nil") +
        QStringLiteral(" fr.win=") +
        (fokus && schluessel ? (schluessel->objectName().isEmpty() ? nilOder(schluessel->title())
                                                                   : schluessel->objectName())
                             : QStringLiteral("nil"));
    QStringList fenster;
    for (QWindow* w : QGuiApplication::topLevelWindows())
        fenster << QStringLiteral("t=") + strichOder(w->title()) + QStringLiteral("|id=") +
                       strichOder(w->objectName()) + QStringLiteral("|key=") +
                       wahr(w == schluessel) + QStringLiteral("|main=") + wahr(w == schluessel) +
                       QStringLiteral("|vis=") + wahr(w->isVisible());
    return zeile + QStringLiteral(" allWins=[") + fenster.join(QStringLiteral(" | ")) +
           QStringLiteral("]");
}

QCoro::Task<Tastenergebnis> fuegeEin(Fremdzugriff& z, QString text, bool behalten,
                                     bool zwischenablageModus) {
    QPointer<QObject> wache(z.kontext);
    const bool vertraut = z.injektor.bereit();
    const bool behaelt = behalten || zwischenablageModus || !vertraut;

    if (!vertraut) {
        z.leihe.ueberlasse(text);
        log().schreibe(QStringLiteral("Einfügen nicht möglich (keine X11-Sitzung mit XTEST): "
                                      "Text liegt in der Zwischenablage"));
        co_return Tastenergebnis{false, 0, QStringLiteral("keine synthetischen Tasten möglich")};
    }

    // Text that stays in the clipboard goes there first, so the fixed wait before Ctrl+V
    // runs while the target is looked up (round trips to a possibly busy X server).
    if (behaelt) z.leihe.ueberlasse(text);
    auto genommen = std::chrono::steady_clock::now();
    const auto front = z.front.aktiv();
    const auto weg =
        front ? Terminals::fuer(front->klasse, front->name) : Terminals::Einfuegeweg::strgV;
    bool verliehen = false;
    if (!behaelt) {
        verliehen = weg != Terminals::Einfuegeweg::tippen && z.leihe.verleihe(text);
        genommen = std::chrono::steady_clock::now();
    }

    // Terminals that only paste PRIMARY, and clipboards too big to save, get the text typed.
    if (weg == Terminals::Einfuegeweg::tippen || (!behaelt && !verliehen)) {
        const auto r =
            co_await z.injektor.reiheEin(Tastenauftrag::tippen(text)).warte(fristFuer(text));
        co_return r.value_or(Tastenergebnis{false, 0, QStringLiteral("Zeitüberschreitung")});
    }

    log().schreibe(diagnosezeile(front ? front->klasse : QString()));
    const auto akkord = weg == Terminals::Einfuegeweg::strgUmschaltV
                            ? Tastenauftrag::Akkord::einfuegenTerminal
                            : Tastenauftrag::Akkord::einfuegen;
    const quint64 abrufeVorher = z.ablage.abrufe();
    // The fixed moment between taking the clipboard and Ctrl+V is kept by the injector:
    // whatever this thread does meanwhile (the target's lookup, the records of the
    // dictation, a busy machine's late timers) does not hold up the paste.
    auto auftrag = Tastenauftrag::taste(akkord);
    auftrag.fruehestens = genommen + std::chrono::milliseconds(bisEinfuegenMs);
    const auto antwort = co_await z.injektor.reiheEin(std::move(auftrag)).warte(10s);
    const Tastenergebnis ergebnis =
        antwort.value_or(Tastenergebnis{false, 0, QStringLiteral("Zeitüberschreitung")});
    if (!wache) co_return ergebnis;
    if (verliehen) {
        if (!ergebnis.ausgefuehrt) {
            // Nothing was pasted: the text stays for the user to paste by hand.
            z.leihe.ueberlasse(text);
            z.leihe.gibZurueck();
        } else {
            const Rueckgabe r{&z.ablage, &z.leihe, &z.planer, z.kontext, abrufeVorher};
            z.planer.plane(bisZurueckgeben, z.kontext, [r] {
                gibZurueckNachAbruf(r, hoechstensBisZurueckgebenMs - bisZurueckgeben);
            });
        }
    }
    if (!ergebnis.ausgefuehrt) {
        log().schreibe(QStringLiteral("Einfügen fehlgeschlagen: ") + ergebnis.grund);
        co_return ergebnis;
    }
    // The caller goes on once the target has taken the text: what it shows next (the diff
    // panel) would otherwise compete with the target's request on a busy machine.
    const auto abgerufen = z.ablage.abgerufenNach(abrufeVorher);
    if (!abgerufen.erfuellt()) {
        z.planer.plane(hoechstensBisAbgerufenMs, z.kontext,
                       [abgerufen] { abgerufen.erfuelle(false); });
        co_await abgerufen.warte(10s);
    }
    co_return ergebnis;
}

Zusage<Tastenergebnis> tippe(Fremdzugriff& z, const QString& text) {
    if (text.isEmpty()) return erledigt();
    return z.injektor.reiheEin(Tastenauftrag::tippen(text));
}

Zusage<Tastenergebnis> loescheZeichen(Fremdzugriff& z, int anzahl, quint64 zielFenster) {
    if (anzahl < 1) return erledigt();
    return z.injektor.reiheEin(Tastenauftrag::ruecktaste(anzahl, zielFenster));
}

Zusage<Tastenergebnis> simuliereCmdZ(Fremdzugriff& z, quint64 zielFenster) {
    auto auftrag = Tastenauftrag::taste(Tastenauftrag::Akkord::rueckgaengig);
    auftrag.nurZumZiel = true;
    auftrag.zielFenster = zielFenster;
    return z.injektor.reiheEin(std::move(auftrag));
}

} // namespace TextInserter
