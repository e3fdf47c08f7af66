/*
 * Collects what the setup needs to know about the system: sound server, microphone, X11 abilities,
 * accessibility and screen capture. pruefe() sends blocking questions to the thread pool, awaits
 * them as a coroutine and merges whatever arrived in time into one result. Two further coroutines
 * repair a finding, by unmuting the default source or by switching accessibility on. They use d_
 * and so need this object to live until they finish.
 */
#include "Plattform/Einrichtung/LinuxRechtepruefung.h"

#include "Plattform/Anzeigesitzung.h"
#include "Plattform/Audio/PulseVerbindung.h"
#include "Plattform/Barrierefreiheit.h"
#include "Plattform/Bildschirmfoto.h"
#include "Plattform/Injektor.h"
#include "Plattform/Mikrofone.h"
#include "Plattform/Unix/Toneinstellungen.h"
#include "Plattform/X11/X11Faehigkeiten.h"
#include "VokamiCore/Grundlagen/Zusage.h"

#include <QDeadlineTimer>
#include <QThreadPool>

namespace {

constexpr const char* clientName = "Vokami Einrichtung";

// Tells "no server answered" (server false) from "a server without a readable default source"
// (quelle empty).
struct Ton {
    bool server = false;
    std::optional<Systembefund::Quelle> quelle;
};

// Worker thread: blocks for at most a few deadlines.
Ton frageTon(std::chrono::milliseconds frist) {
    PulseVerbindung verbindung(clientName, frist);
    const auto standard = verbindung.standard();
    if (!standard) return {};
    Ton t;
    t.server = true;
    if (const auto q = verbindung.quelle(standard->quelle)) {
        // The last field is true when even the loudest channel is at zero, which is separate from
        // the mute switch.
        t.quelle = Systembefund::Quelle{q->name, q->beschreibung, q->stumm,
                                        pa_cvolume_max(&q->lautstaerke) == PA_VOLUME_MUTED};
    }
    return t;
}

bool hebeStummschaltungAuf(std::chrono::milliseconds frist) {
    PulseVerbindung verbindung(clientName, frist);
    const auto standard = verbindung.standard();
    return standard && verbindung.setzeQuelleStumm(standard->quelle, false);
}

// The promise is copied into the job, and fulfilling that copy answers the one returned. The job
// may outlast the caller's wait, so arbeit should own what it uses.
template <typename T, typename F> Zusage<T> imHintergrund(F arbeit) {
    Zusage<T> z;
    QThreadPool::globalInstance()->start([z, arbeit = std::move(arbeit)] { z.erfuelle(arbeit()); });
    return z;
}

// With 2000 ms in total and 1500 gone, the next wait gets 500; after the deadline it gets 0, not a
// negative time.
std::chrono::milliseconds rest(const QDeadlineTimer& ende) {
    return std::chrono::milliseconds(std::max<qint64>(0, ende.remainingTime()));
}

} // namespace

LinuxRechtepruefung::LinuxRechtepruefung(Dienste dienste)
    : d_(std::move(dienste)) {
    if (!d_.mikrofone) d_.mikrofone = erzeugeMikrofone();
}

LinuxRechtepruefung::~LinuxRechtepruefung() = default;

QCoro::Task<Systembefund> LinuxRechtepruefung::pruefe() {
    Systembefund b;
    b.wayland = Anzeigesitzung::istWayland();
    b.injektorLaeuft = d_.injektor && d_.injektor->bereit();
    b.toneinstellungen = Toneinstellungen::finde().has_value();

    // All three are asked at once and share one deadline.
    const QDeadlineTimer ende(d_.frist);
    const auto frist = d_.frist;
    auto ton = imHintergrund<Ton>([frist] { return frageTon(frist); });
    auto x = imHintergrund<X11Faehigkeiten>(
        [display = d_.display] { return X11Faehigkeiten::pruefe(display); });
    Zusage<std::optional<bool>> lesen;
    // Without an accessibility service the promise is fulfilled at once, so the wait below needs
    // no special case.
    if (d_.ax)
        lesen = d_.ax->aktiviert();
    else
        lesen.erfuelle(std::nullopt);

    // The waits follow one another but the work runs in parallel, so a slow first answer does not
    // delay the others.
    auto tonWarten = ton.warte(rest(ende));
    const std::optional<Ton> t = co_await tonWarten;
    auto xWarten = x.warte(rest(ende));
    const std::optional<X11Faehigkeiten> f = co_await xWarten;
    auto lesenWarten = lesen.warte(rest(ende));
    const std::optional<std::optional<bool>> l = co_await lesenWarten;

    // An answer that came too late leaves its fields in b at their defaults.
    if (f) {
        b.x11 = f->verbunden;
        b.xinput21 = f->xinput21;
        b.xtest = f->xtest;
        b.aktivesFenster = f->aktivesFenster;
    }
    // The outer optional is empty after a timeout, the inner one when the switch could not be
    // read.
    if (l) b.lesenAn = *l;
    if (t && t->server) {
        b.tonServer = true;
        b.quelle = t->quelle;
        // Qt's device list talks to the sound server itself: asked only once it answered.
        const std::vector<Mikrofon> liste = d_.mikrofone->liste();
        if (!liste.empty()) {
            // Starts with the default source's description, or the first device if there is none;
            // a listed device with the same id then supplies its own name.
            b.mikrofon = b.quelle ? b.quelle->beschreibung : liste.front().name;
            for (const Mikrofon& m : liste)
                if (b.quelle && m.uid == b.quelle->name) b.mikrofon = m.name;
        }
    }
    // The trial grab comes last, so it is skipped under Wayland or without an X11 connection.
    b.bildschirmGreifbar = !b.wayland && b.x11 && d_.foto && d_.foto->moeglich();
    co_return b;
}

QCoro::Task<bool> LinuxRechtepruefung::hebeStummAuf() {
    const auto frist = d_.frist;
    auto z = imHintergrund<bool>([frist] { return hebeStummschaltungAuf(frist); });
    // Three round trips, each with its own deadline.
    auto warten = z.warte(3 * frist);
    const std::optional<bool> ok = co_await warten;
    co_return ok.value_or(false);
}

QCoro::Task<bool> LinuxRechtepruefung::schalteLesenEin() {
    if (!d_.ax) co_return false;
    auto z = d_.ax->aktiviere();
    auto warten = z.warte(std::chrono::milliseconds(3000));
    const std::optional<bool> ok = co_await warten;
    // No answer within the three seconds counts as failure, even if the switch is set later.
    co_return ok.value_or(false);
}

bool LinuxRechtepruefung::oeffneToneinstellungen() {
    return Toneinstellungen::oeffne();
}
