#pragma once

#include <QString>

class Einstellungen;

#include <functional>
#include <optional>

// The settings the per-task service configuration is built from, read afresh for every
// request. Filled from the settings store; tests fill it directly.
struct KonfigEingaben {
    QString proxyURL;
    bool dsgvoModus = true;
    QString diktatModell;
    QString byokDiktatProvider;
    QString byokDiktatModell;
    QString byokAgentProvider;
    QString byokAgentModell;
    // Stored reasoning level of (provider, model); nothing set means "aus".
    std::function<QString(const QString& provider, const QString& modell)> thinkingStufe;
    // The keychain entry of an account (a provider id); nothing when none is stored.
    std::function<std::optional<QString>(const QString& konto)> schluessel;

    // The current settings, keys from the keychain store.
    static KonfigEingaben aus(const Einstellungen& einstellungen);
};
