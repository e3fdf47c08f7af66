/*
 * Stores, reads and deletes secrets through libsecret's blocking calls. Each public operation
 * takes the lock, has verbinde() provide a live session bus, builds the attribute table and then
 * makes its one request. Where libsecret's answer leaves open whether an item is absent or merely
 * locked, vorhanden() searches again to decide. The lock guards the bus pointer and keeps a
 * reconnect from pulling libsecret's service away under another thread's call.
 */
#include "Plattform/Schluessel/SecretServiceSpeicher.h"

#include "VokamiCore/Grundlagen/DateiLog.h"

// GLib's headers use "signals" as a member name; Qt defines it as a keyword.
#pragma push_macro("signals")
#undef signals
#include <libsecret/secret.h>
#pragma pop_macro("signals")

#include <memory>

namespace {

// Stored items are found by the schema's name as well as by both attributes, so changing any of
// these strings would leave existing secrets unfindable. The null entry ends the attribute list.
const SecretSchema* schema() {
    static const SecretSchema s = {
        "com.orvane.vokami.Schluessel",
        SECRET_SCHEMA_NONE,
        {
            {"service", SECRET_SCHEMA_ATTRIBUTE_STRING},
            {"account", SECRET_SCHEMA_ATTRIBUTE_STRING},
            {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING},
        },
    };
    return &s;
}

struct Attribute {
    Attribute(const QString& dienst, const QString& konto)
        : d(dienst.toUtf8())
        , k(konto.toUtf8())
        , tabelle(secret_attributes_build(schema(), "service", d.constData(), "account",
                                          k.constData(), nullptr)) {}
    ~Attribute() { g_hash_table_unref(tabelle); }
    Attribute(const Attribute&) = delete;
    Attribute& operator=(const Attribute&) = delete;

    // Must stay declared before the table: members are initialised in this order, and the table is
    // built from these bytes.
    QByteArray d, k;
    GHashTable* tabelle;
};

// The service's message names the failure, never the secret.
void melde(const char* was, const QString& konto, GError* fehler) {
    // Takes ownership of the error, which must not be null; callers may not touch it afterwards.
    log().schreibe(QStringLiteral("FEHLER: Schlüsselbund %1 (%2): %3")
                       .arg(QLatin1String(was), konto, QString::fromUtf8(fehler->message)));
    g_error_free(fehler);
}

} // namespace

std::unique_ptr<GeheimnisSpeicher> erzeugeGeheimnisSpeicher() {
    return std::make_unique<SecretServiceSpeicher>();
}

SecretServiceSpeicher::SecretServiceSpeicher() = default;

SecretServiceSpeicher::~SecretServiceSpeicher() {
    if (!bus_) return;
    secret_service_disconnect();
    g_object_unref(bus_);
}

// Call with the lock held. The pointer is set only after every check has passed, so a non-null one
// has exit-on-close switched off; keeping the reference keeps that very connection object, and
// with it the setting, alive.
bool SecretServiceSpeicher::verbinde() {
    if (bus_ && !g_dbus_connection_is_closed(bus_)) return true;
    if (bus_) {
        // The bus went away: forget libsecret's service on it.
        secret_service_disconnect();
        g_clear_object(&bus_);
    }
    GError* fehler = nullptr;
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &fehler);
    if (!bus) {
        melde("Sitzungsbus", QString(), fehler);
        return false;
    }
    if (g_dbus_connection_is_closed(bus)) {
        // GLib still hands out the connection to a bus that is gone.
        g_object_unref(bus);
        log().schreibe(QStringLiteral("FEHLER: Schlüsselbund: Sitzungsbus getrennt"));
        return false;
    }
    // A vanished bus must make our calls fail, not end the process.
    g_dbus_connection_set_exit_on_close(bus, FALSE);
    bus_ = bus;
    return true;
}

GeheimnisSpeicher::Lesung SecretServiceSpeicher::lies(const QString& dienst, const QString& konto) {
    std::lock_guard lock(sperre_);
    if (!verbinde()) return {Lesung::Status::fehler, {}};
    const Attribute attribute(dienst, konto);
    GError* fehler = nullptr;
    SecretValue* wert =
        secret_service_lookup_sync(nullptr, schema(), attribute.tabelle, nullptr, &fehler);
    if (fehler) {
        melde("lesen", konto, fehler);
        return {Lesung::Status::fehler, {}};
    }
    if (!wert) {
        // Nothing unlocked was found; a locked item still counts as there.
        const auto da = vorhanden(attribute.tabelle, konto);
        // Only a search that succeeded and found nothing proves absence. A hit means the item is
        // locked, and a failed search proves nothing, so both are errors; a caller told "fehlt"
        // might otherwise create a new secret over the old one.
        if (da && !*da) return {Lesung::Status::fehlt, {}};
        return {Lesung::Status::fehler, {}};
    }
    gsize laenge = 0;
    const gchar* daten = secret_value_get(wert, &laenge);
    // Copied with its explicit length before the value is released, so zero bytes inside a secret
    // survive.
    Lesung lesung{Lesung::Status::gefunden, QByteArray(daten, static_cast<qsizetype>(laenge))};
    secret_value_unref(wert);
    return lesung;
}

bool SecretServiceSpeicher::schreibe(const QString& dienst, const QString& konto,
                                     const QByteArray& daten) {
    std::lock_guard lock(sperre_);
    if (!verbinde()) return false;
    const Attribute attribute(dienst, konto);
    // A label for people looking through their keyring; lookups do not use it.
    const QByteArray bezeichnung = QStringLiteral("Vokami: %1").arg(konto).toUtf8();
    SecretValue* wert = secret_value_new(daten.constData(), daten.size(), "text/plain");
    GError* fehler = nullptr;
    // Storing under the same attributes replaces the existing item in one step.
    const gboolean ok =
        secret_service_store_sync(nullptr, schema(), attribute.tabelle, SECRET_COLLECTION_DEFAULT,
                                  bezeichnung.constData(), wert, nullptr, &fehler);
    // Released before the error check so that both outcomes free it.
    secret_value_unref(wert);
    if (fehler) {
        melde("speichern", konto, fehler);
        return false;
    }
    return ok;
}

bool SecretServiceSpeicher::loesche(const QString& dienst, const QString& konto) {
    std::lock_guard lock(sperre_);
    if (!verbinde()) return false;
    const Attribute attribute(dienst, konto);
    GError* fehler = nullptr;
    // False without an error means nothing unlocked was removed, which a locked item
    // survives: the item must really be gone.
    const gboolean entfernt =
        secret_service_clear_sync(nullptr, schema(), attribute.tabelle, nullptr, &fehler);
    if (fehler) {
        melde("löschen", konto, fehler);
        return false;
    }
    if (entfernt) return true;
    const auto da = vorhanden(attribute.tabelle, konto);
    // Deleting something that was never there counts as success: nothing removed, nothing found,
    // true. A locked item or a failed search gives false.
    return da && !*da;
}

// Expects the lock to be held already and must not take it again, as the mutex is not recursive.
// The search flags ask for all matches but neither for unlocking nor for the secrets, so locked
// items are listed without a prompt.
std::optional<bool> SecretServiceSpeicher::vorhanden(GHashTable* attribute, const QString& konto) {
    GError* fehler = nullptr;
    GList* treffer = secret_service_search_sync(nullptr, schema(), attribute, SECRET_SEARCH_ALL,
                                                nullptr, &fehler);
    if (fehler) {
        melde("suchen", konto, fehler);
        return std::nullopt;
    }
    // GLib represents an empty list as a null pointer.
    const bool da = treffer != nullptr;
    g_list_free_full(treffer, g_object_unref);
    return da;
}
