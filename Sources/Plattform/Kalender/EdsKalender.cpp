/*
 * Connects the calendar interface to the C API of Evolution Data Server. Each public call opens
 * the source registry, picks its calendars or task list there, connects a client and works through
 * it, with Ref releasing the objects on every return path. New events and tasks are built as
 * iCalendar components and both go through lege(), which connects and stores them. Events are read
 * through the callback instanz(), tasks as one finished object list.
 */
#include <libecal/libecal.h>

#include "Plattform/Kalender/EdsKalender.h"

#include "VokamiCore/Grundlagen/DateiLog.h"

#include <algorithm>

std::unique_ptr<Kalender> erzeugeKalender() {
    return std::make_unique<EdsKalender>();
}

namespace {
// (guint32) -1: no waiting for a backend to come online (0 would wait for ever). Offline,
// remote calendars still take new objects and answer from their cache.
constexpr guint32 verbindungsSekunden = static_cast<guint32>(-1);

// Takes over the reference it is given and adds none, so it may hold only objects the caller owns;
// a borrowed pointer would be released once too often. Null is allowed.
template <typename T> struct Ref {
    T* p = nullptr;
    explicit Ref(T* z = nullptr)
        : p(z) {}
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    ~Ref() {
        if (p) g_object_unref(p);
    }
    explicit operator bool() const { return p != nullptr; }
};

// Serves one call each: GLib wants the error pointer to be null on entry, and nothing here resets
// it.
struct Fehler {
    GError* e = nullptr;
    ~Fehler() {
        if (e) g_error_free(e);
    }
    // Lets &f be passed straight to a GError** parameter; the address of the Fehler object itself
    // is not to be had this way.
    GError** operator&() { return &e; }
    explicit operator bool() const { return e != nullptr; }
    QString text() const { return e ? QString::fromUtf8(e->message) : QString(); }
};

ESourceRegistry* registratur() {
    // libedataserver shares GLib's session connection, which by default raises SIGTERM in
    // this process when the bus goes away: the calendar then just becomes unreachable.
    if (GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr)) {
        g_dbus_connection_set_exit_on_close(bus, FALSE);
        g_object_unref(bus);
    }
    Fehler f;
    ESourceRegistry* r = e_source_registry_new_sync(nullptr, &f);
    if (!r)
        log().schreibe(QStringLiteral("Kalender: Quellenregister nicht erreichbar: ") + f.text());
    return r;
}

// The caller owns the client. Null is left to the caller to judge: termine() goes on with the next
// calendar, lege() reports keinZugang.
ECalClient* verbinde(ESource* quelle, ECalClientSourceType art) {
    Fehler f;
    EClient* c = e_cal_client_connect_sync(quelle, art, verbindungsSekunden, nullptr, &f);
    if (!c) log().schreibe(QStringLiteral("Kalender: Verbindung fehlgeschlagen: ") + f.text());
    return c ? E_CAL_CLIENT(c) : nullptr;
}

// The instant goes in as UTC, so no time zone definition has to travel with the entry: 14:30 at
// UTC+2 becomes 12:30 UTC. Fractions of a second are dropped; the 0 says that this is a time of
// day, not a bare date. The caller owns the result.
ICalTime* zeit(const QDateTime& d) {
    return i_cal_time_new_from_timet_with_zone(static_cast<time_t>(d.toSecsSinceEpoch()), 0,
                                               i_cal_timezone_get_utc_timezone());
}

struct Sammlung {
    QList<Termin>* liste;
};

// Called once per occurrence, so a weekly event yields several entries. The start is converted
// with its own zone, otherwise 9:00 in another zone would come out as the wrong instant. TRUE asks
// for the next occurrence; FALSE would end the enumeration.
gboolean instanz(ICalComponent* komponente, ICalTime* start, ICalTime*, gpointer daten,
                 GCancellable*, GError**) {
    auto* s = static_cast<Sammlung*>(daten);
    ICalTimezone* zone = i_cal_time_get_timezone(start);
    Termin t;
    t.start = QDateTime::fromSecsSinceEpoch(
        static_cast<qint64>(i_cal_time_as_timet_with_zone(start, zone)));
    if (const char* titel = i_cal_component_get_summary(komponente))
        t.titel = QString::fromUtf8(titel);
    s->liste->append(t);
    return TRUE;
}

// Whatever stops it before a client is connected, a missing default source included, is
// keinZugang; a refused store is fehlgeschlagen. The component stays the caller's.
Kalender::Ergebnis lege(ESource* quelle, ECalClientSourceType art, ICalComponent* komponente) {
    if (!quelle) return Kalender::Ergebnis::keinZugang;
    Ref<ECalClient> client(verbinde(quelle, art));
    if (!client) return Kalender::Ergebnis::keinZugang;
    gchar* uid = nullptr;
    Fehler f;
    const bool ok = e_cal_client_create_object_sync(client.p, komponente, E_CAL_OPERATION_FLAG_NONE,
                                                    &uid, nullptr, &f);
    // The new object's identifier is not needed, but it belongs to us; after a failure it is still
    // null, which g_free accepts.
    g_free(uid);
    if (!ok) log().schreibe(QStringLiteral("Kalender: Speichern fehlgeschlagen: ") + f.text());
    return ok ? Kalender::Ergebnis::ok : Kalender::Ergebnis::fehlgeschlagen;
}

} // namespace

std::optional<QList<Termin>> EdsKalender::termine(const QDateTime& von, const QDateTime& bis) {
    Ref<ESourceRegistry> r(registratur());
    if (!r) return std::nullopt;
    QList<Termin> liste;
    GList* quellen = e_source_registry_list_enabled(r.p, E_SOURCE_EXTENSION_CALENDAR);
    int erreicht = 0;
    for (GList* q = quellen; q; q = q->next) {
        // The source is only borrowed from the list here, so it gets no Ref of its own; the list
        // releases it below.
        Ref<ECalClient> client(verbinde(E_SOURCE(q->data), E_CAL_CLIENT_SOURCE_TYPE_EVENTS));
        if (!client) continue;
        ++erreicht;
        Sammlung s{&liste};
        e_cal_client_generate_instances_sync(client.p, static_cast<time_t>(von.toSecsSinceEpoch()),
                                             static_cast<time_t>(bis.toSecsSinceEpoch()), nullptr,
                                             instanz, &s);
    }
    g_list_free_full(quellen, g_object_unref);
    // Separates "no events" from "no answer": with one of three calendars connected its events are
    // returned, even if there are none; with none connected the result is nullopt.
    if (erreicht == 0) return std::nullopt;
    // Entries arrive calendar by calendar, so they must be merged by time; the stable sort keeps
    // that order for equal starts.
    std::stable_sort(liste.begin(), liste.end(),
                     [](const Termin& a, const Termin& b) { return a.start < b.start; });
    return liste;
}

Kalender::Ergebnis EdsKalender::legeTerminAn(const QString& titel, const QDateTime& start,
                                             const QDateTime& ende) {
    Ref<ESourceRegistry> r(registratur());
    if (!r) return Ergebnis::keinZugang;
    Ref<ESource> quelle(e_source_registry_ref_default_calendar(r.p));
    Ref<ICalComponent> termin(i_cal_component_new(I_CAL_VEVENT_COMPONENT));
    i_cal_component_set_summary(termin.p, titel.toUtf8().constData());
    Ref<ICalTime> beginn(zeit(start));
    Ref<ICalTime> schluss(zeit(ende));
    i_cal_component_set_dtstart(termin.p, beginn.p);
    i_cal_component_set_dtend(termin.p, schluss.p);
    // A null source is passed on unchecked because lege() tests for it first.
    return lege(quelle.p, E_CAL_CLIENT_SOURCE_TYPE_EVENTS, termin.p);
}

Kalender::Ergebnis EdsKalender::legeAufgabeAn(const QString& titel,
                                              const std::optional<QDateTime>& faellig) {
    Ref<ESourceRegistry> r(registratur());
    if (!r) return Ergebnis::keinZugang;
    Ref<ESource> quelle(e_source_registry_ref_default_task_list(r.p));
    Ref<ICalComponent> aufgabe(i_cal_component_new(I_CAL_VTODO_COMPONENT));
    i_cal_component_set_summary(aufgabe.p, titel.toUtf8().constData());
    // Without a due time the property is left out altogether, and aufgaben() then gives an invalid
    // start.
    if (faellig) {
        Ref<ICalTime> bis(zeit(*faellig));
        i_cal_component_set_due(aufgabe.p, bis.p);
    }
    return lege(quelle.p, E_CAL_CLIENT_SOURCE_TYPE_TASKS, aufgabe.p);
}

std::optional<QList<Termin>> EdsKalender::aufgaben() {
    Ref<ESourceRegistry> r(registratur());
    if (!r) return std::nullopt;
    Ref<ESource> quelle(e_source_registry_ref_default_task_list(r.p));
    if (!quelle) return std::nullopt;
    Ref<ECalClient> client(verbinde(quelle.p, E_CAL_CLIENT_SOURCE_TYPE_TASKS));
    if (!client) return std::nullopt;
    GSList* objekte = nullptr;
    Fehler f;
    // "#t" is the query that matches every object.
    if (!e_cal_client_get_object_list_sync(client.p, "#t", &objekte, nullptr, &f))
        return std::nullopt;
    QList<Termin> liste;
    for (GSList* o = objekte; o; o = o->next) {
        auto* k = static_cast<ICalComponent*>(o->data);
        Termin t;
        if (const char* titel = i_cal_component_get_summary(k)) t.titel = QString::fromUtf8(titel);
        Ref<ICalTime> faellig(i_cal_component_get_due(k));
        // A missing due date can come back as a null time object rather than a null pointer, so
        // both are tested before converting.
        if (faellig && !i_cal_time_is_null_time(faellig.p))
            t.start = QDateTime::fromSecsSinceEpoch(static_cast<qint64>(
                i_cal_time_as_timet_with_zone(faellig.p, i_cal_time_get_timezone(faellig.p))));
        liste.append(t);
    }
    g_slist_free_full(objekte, g_object_unref);
    return liste;
}
