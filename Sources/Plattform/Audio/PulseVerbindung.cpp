/*
 * Turns libpulse's asynchronous requests into blocking calls. A public call puts an answer struct
 * on its stack and goes through frage(), which takes the main loop's lock, connects if needed,
 * starts the request and waits. The callbacks run on the loop's thread under the same lock, fill
 * the struct and signal the waiting caller. The lock thus guards both the answers and kontext_,
 * and none of these calls may be made from the loop's own thread.
 */
#include "Plattform/Audio/PulseVerbindung.h"

#include <pulse/context.h>
#include <pulse/introspect.h>
#include <pulse/rtclock.h>
#include <pulse/thread-mainloop.h>
#include <pulse/timeval.h>

namespace {

struct Frist {
    pa_threaded_mainloop* schleife;
    bool abgelaufen = false;
};

// Wakes warte() on a change of connection state, so that it looks at the state again.
void signalisiere(pa_context*, void* schleife) {
    pa_threaded_mainloop_signal(static_cast<pa_threaded_mainloop*>(schleife), 0);
}

struct Erfolg {
    pa_threaded_mainloop* schleife;
    bool fertig = false;
    bool ok = false;
};

void erfolgRueckruf(pa_context*, int ok, void* daten) {
    auto* e = static_cast<Erfolg*>(daten);
    e->ok = ok != 0;
    e->fertig = true;
    pa_threaded_mainloop_signal(e->schleife, 0);
}

// fertig and wert are separate because an answer can be complete without a value, as for an
// unknown name.
template <class T> struct Antwort {
    pa_threaded_mainloop* schleife;
    bool fertig = false;
    std::optional<T> wert;
};

// The server may report no name, for instance without a default sink; that becomes an empty
// string.
QString utf8(const char* text) {
    return QString::fromUtf8(text ? text : "");
}

PulseVerbindung::Senke alsSenke(const pa_sink_info& i) {
    return {utf8(i.name), i.volume, i.mute != 0};
}

PulseVerbindung::Quelle alsQuelle(const pa_source_info& i) {
    return {utf8(i.name), utf8(i.description), i.volume, i.mute != 0};
}

// The answer to a by-name info query: one entry, then the end of the list.
template <class Info, class T, T (*wandle)(const Info&)>
void listenRueckruf(pa_context*, const Info* info, int eol, void* daten) {
    // eol is 0 for an entry, positive at the end and negative on an error. Both of the latter
    // finish the wait, an error with wert still empty. The entry is converted here because
    // libpulse's info is valid only during the callback.
    auto* a = static_cast<Antwort<T>*>(daten);
    if (info && eol == 0) a->wert = wandle(*info);
    if (eol != 0) {
        a->fertig = true;
        pa_threaded_mainloop_signal(a->schleife, 0);
    }
}

} // namespace

PulseVerbindung::PulseVerbindung(const char* clientName, std::chrono::milliseconds frist)
    : name_(clientName)
    , frist_(frist)
    , schleife_(pa_threaded_mainloop_new()) {
    // A loop that cannot start is dropped; the null pointer then makes later requests fail at
    // once.
    if (schleife_ && pa_threaded_mainloop_start(schleife_) < 0) {
        pa_threaded_mainloop_free(schleife_);
        schleife_ = nullptr;
    }
}

PulseVerbindung::~PulseVerbindung() {
    if (!schleife_) return;
    pa_threaded_mainloop_lock(schleife_);
    trenne();
    // Unlocked before the stop, which waits for the loop's thread; that thread needs the lock to
    // finish.
    pa_threaded_mainloop_unlock(schleife_);
    pa_threaded_mainloop_stop(schleife_);
    pa_threaded_mainloop_free(schleife_);
}

// Needs the main loop's lock. The callback is removed first, so disconnecting does not signal
// anyone; repeated calls do nothing.
void PulseVerbindung::trenne() {
    if (!kontext_) return;
    pa_context_set_state_callback(kontext_, nullptr, nullptr);
    pa_context_disconnect(kontext_);
    pa_context_unref(kontext_);
    kontext_ = nullptr;
}

bool PulseVerbindung::warte(const std::function<bool()>& fertig) {
    Frist frist{schleife_};
    pa_mainloop_api* api = pa_threaded_mainloop_get_api(schleife_);
    timeval tv{};
    // The deadline is converted to microseconds: 2000 ms become 2,000,000. It counts per wait, so
    // a call that must first connect can take up to twice as long.
    pa_timeval_add(pa_gettimeofday(&tv), static_cast<pa_usec_t>(frist_.count()) * PA_USEC_PER_MSEC);
    pa_time_event* wecker = api->time_new(
        api, &tv,
        [](pa_mainloop_api*, pa_time_event*, const timeval*, void* daten) {
            auto* f = static_cast<Frist*>(daten);
            f->abgelaufen = true;
            pa_threaded_mainloop_signal(f->schleife, 0);
        },
        &frist);
    bool ok = true;
    // A signal says only that something changed, so the condition is tested again after every
    // wake-up. It is tested before the deadline, so an answer that arrives together with the
    // timeout still counts.
    while (!fertig()) {
        if (frist.abgelaufen || !PA_CONTEXT_IS_GOOD(pa_context_get_state(kontext_))) {
            ok = false;
            break;
        }
        // Gives up the lock while sleeping, which lets the callbacks run, and holds it again on
        // return.
        pa_threaded_mainloop_wait(schleife_);
    }
    // The timer points at frist on this stack frame, so it must be gone before returning.
    api->time_free(wecker);
    return ok;
}

bool PulseVerbindung::verbinde() {
    if (!schleife_) return false;
    if (kontext_ && pa_context_get_state(kontext_) == PA_CONTEXT_READY) return true;
    // A context that failed cannot be connected again, so it is replaced by a new one.
    trenne();
    kontext_ = pa_context_new(pa_threaded_mainloop_get_api(schleife_), name_.c_str());
    if (!kontext_) return false;
    pa_context_set_state_callback(kontext_, signalisiere, schleife_);
    // The flag keeps libpulse from starting a server of its own when none is running.
    if (pa_context_connect(kontext_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
        trenne();
        return false;
    }
    const bool bereit = warte([this] {
        const pa_context_state_t s = pa_context_get_state(kontext_);
        return s == PA_CONTEXT_READY || !PA_CONTEXT_IS_GOOD(s);
    });
    // The wait also ends well for a failed connection, so the state has to be checked once more.
    if (!bereit || pa_context_get_state(kontext_) != PA_CONTEXT_READY) {
        trenne();
        return false;
    }
    return true;
}

// fertig is a reference into the caller's answer struct; the callback changes it while warte()
// sleeps.
bool PulseVerbindung::fuehreAus(pa_operation* op, const bool& fertig) {
    if (!op) return false;
    const bool ok = warte([&] { return fertig; });
    // A late answer after the deadline must not reach the caller's dead stack frame.
    if (!ok) pa_operation_cancel(op);
    pa_operation_unref(op);
    return ok;
}

bool PulseVerbindung::frage(const std::function<pa_operation*(pa_context*)>& starte,
                            const bool& fertig) {
    if (!schleife_) return false;
    pa_threaded_mainloop_lock(schleife_);
    // The order matters: starte() needs a context that is ready, and "&&" skips it when connecting
    // failed.
    const bool ok = verbinde() && fuehreAus(starte(kontext_), fertig);
    pa_threaded_mainloop_unlock(schleife_);
    return ok;
}

std::optional<PulseVerbindung::Standard> PulseVerbindung::standard() {
    Antwort<Standard> a{schleife_};
    const bool ok = frage(
        [&](pa_context* k) {
            return pa_context_get_server_info(
                k,
                [](pa_context*, const pa_server_info* info, void* daten) {
                    auto* a = static_cast<Antwort<Standard>*>(daten);
                    if (info)
                        a->wert = Standard{utf8(info->default_sink_name),
                                           utf8(info->default_source_name)};
                    a->fertig = true;
                    pa_threaded_mainloop_signal(a->schleife, 0);
                },
                &a);
        },
        a.fertig);
    return ok ? a.wert : std::nullopt;
}

std::optional<PulseVerbindung::Senke> PulseVerbindung::senke(const QString& name) {
    if (name.isEmpty()) return std::nullopt;
    const QByteArray n = name.toUtf8();
    Antwort<Senke> a{schleife_};
    const bool ok = frage(
        [&](pa_context* k) {
            return pa_context_get_sink_info_by_name(
                k, n.constData(), listenRueckruf<pa_sink_info, Senke, alsSenke>, &a);
        },
        a.fertig);
    return ok ? a.wert : std::nullopt;
}

bool PulseVerbindung::setzeLautstaerke(const QString& senke, const pa_cvolume& lautstaerke) {
    // Refuses a malformed volume, such as one with zero channels, before asking the server.
    if (!pa_cvolume_valid(&lautstaerke)) return false;
    const QByteArray n = senke.toUtf8();
    Erfolg e{schleife_};
    // Two things must hold: an answer came in time, and it reported success.
    return frage(
               [&](pa_context* k) {
                   return pa_context_set_sink_volume_by_name(k, n.constData(), &lautstaerke,
                                                             erfolgRueckruf, &e);
               },
               e.fertig) &&
           e.ok;
}

bool PulseVerbindung::setzeStumm(const QString& senke, bool stumm) {
    const QByteArray n = senke.toUtf8();
    Erfolg e{schleife_};
    return frage(
               [&](pa_context* k) {
                   return pa_context_set_sink_mute_by_name(k, n.constData(), stumm ? 1 : 0,
                                                           erfolgRueckruf, &e);
               },
               e.fertig) &&
           e.ok;
}

std::optional<PulseVerbindung::Quelle> PulseVerbindung::quelle(const QString& name) {
    if (name.isEmpty()) return std::nullopt;
    const QByteArray n = name.toUtf8();
    Antwort<Quelle> a{schleife_};
    const bool ok = frage(
        [&](pa_context* k) {
            return pa_context_get_source_info_by_name(
                k, n.constData(), listenRueckruf<pa_source_info, Quelle, alsQuelle>, &a);
        },
        a.fertig);
    return ok ? a.wert : std::nullopt;
}

bool PulseVerbindung::setzeQuelleStumm(const QString& quelle, bool stumm) {
    // An empty name fails here without connecting.
    if (quelle.isEmpty()) return false;
    const QByteArray n = quelle.toUtf8();
    Erfolg e{schleife_};
    return frage(
               [&](pa_context* k) {
                   return pa_context_set_source_mute_by_name(k, n.constData(), stumm ? 1 : 0,
                                                             erfolgRueckruf, &e);
               },
               e.fertig) &&
           e.ok;
}
