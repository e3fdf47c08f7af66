#pragma once

#include "VokamiCore/Einstellungen/GeheimnisSpeicher.h"

#include <QString>

#include <memory>
#include <optional>

// The user's API keys (own-key providers, Deepgram, the settings' groqAPIKey) in the
// desktop's secret store, one secret per account under one service. Never in a file,
// never in a log. Each account is read from the store once and then served from memory.
// Callable from any thread; calls are serialised and may block on the store.
namespace SchluesselTresor {

inline constexpr char dienst[] = "com.orvane.vokami.byok";
inline constexpr char deepgramKonto[] = "deepgram";
// Not a provider id (those have no dot), so it can never collide with one.
inline constexpr char groqKonto[] = "vokami.groqAPIKey";

// Start-up installs the platform's store. Without one nothing is read and nothing is
// saved (there is no fallback). Installing empties the memory.
void installiere(std::unique_ptr<GeheimnisSpeicher> speicher);
// Whether a store is installed (tests check that none is left behind).
bool installiert();

// Replaces the account's key in place; a failed save keeps the old key. The empty key
// removes the account's key. True when the account now holds exactly `key`.
bool speichere(const QString& key, const QString& konto);
// The stored key, unchanged; nothing when there is none or it cannot be read.
std::optional<QString> lade(const QString& konto);
// Removes the account's key; failures are ignored.
void loesche(const QString& konto);

// A display form that never reveals the key: from 16 characters on the first and last 4
// around "…", below that "••••", and "" for a blank key.
QString maskiere(const QString& key);

} // namespace SchluesselTresor
