#pragma once

#include "VokamiCore/Einstellungen/GeheimnisSpeicher.h"

#include <mutex>
#include <optional>

typedef struct _GDBusConnection GDBusConnection;
typedef struct _GHashTable GHashTable;

// Secrets in the desktop's Secret Service (gnome-keyring, KWallet) through libsecret:
// items of our own schema with the attributes "service" and "account", in the default
// collection. Replacing an item is one call to the service, so a refused write leaves
// the old secret in place. A locked item is reported as a failure, not as absent
// (libsecret says "nothing found" when an unlock prompt is dismissed). A missing or
// locked service is a failure, never a reason to keep the secret anywhere else.
//
// libsecret always talks over GLib's shared session-bus connection, and GLib ends the
// process when that connection closes. We hold it with that switched off, and drop
// libsecret's service when the bus went away so a later call can find a new one.
class SecretServiceSpeicher final : public GeheimnisSpeicher {
public:
    SecretServiceSpeicher();
    ~SecretServiceSpeicher() override;
    SecretServiceSpeicher(const SecretServiceSpeicher&) = delete;
    SecretServiceSpeicher& operator=(const SecretServiceSpeicher&) = delete;

    Lesung lies(const QString& dienst, const QString& konto) override;
    bool schreibe(const QString& dienst, const QString& konto, const QByteArray& daten) override;
    bool loesche(const QString& dienst, const QString& konto) override;

private:
    bool verbinde();
    // Whether an item of the account exists, locked or not; nothing when unknown.
    std::optional<bool> vorhanden(GHashTable* attribute, const QString& konto);

    std::mutex sperre_;
    GDBusConnection* bus_ = nullptr;
};
