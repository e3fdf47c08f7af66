#pragma once

#include "VokamiCore/Einstellungen/GeheimnisSpeicher.h"

#include <QFuture>
#include <QString>
#include <QThreadPool>

#include <memory>
#include <mutex>
#include <optional>

// The account token, kept in the desktop's secret store (service "com.orvane.vokami",
// account "token") and nowhere else: never in a file, never in a log. The store is read
// once, when this is made; after that every reader, on any thread, is served from memory.
// setze() and loesche() change the memory at once and write through in place on a worker
// thread; the store always ends up with what the memory held last. Without a store, or when the
// store refuses a write, the token lives for this run only (nurDiesenLauf()).
class TokenSpeicher {
public:
    static constexpr char dienst[] = "com.orvane.vokami";
    static constexpr char konto[] = "token";

    // nullptr: no store; nothing is read and nothing survives the run.
    explicit TokenSpeicher(std::unique_ptr<GeheimnisSpeicher> speicher);
    // Waits for writes still under way, so a sign-out just before quitting still counts.
    ~TokenSpeicher();
    TokenSpeicher(const TokenSpeicher&) = delete;
    TokenSpeicher& operator=(const TokenSpeicher&) = delete;

    // The token trimmed of white space; nothing when there is none or it is blank.
    std::optional<QString> lese() const;
    // Resolves to true when the store now holds the token.
    QFuture<bool> setze(const QString& token);
    // Resolves to true when the store holds no token afterwards.
    QFuture<bool> loesche();
    // A token is in memory that the store does not hold.
    bool nurDiesenLauf() const;

private:
    // Brings the store to what the memory holds now; true when that succeeded.
    bool gleicheAb();

    mutable std::mutex sperre_;
    std::mutex schreibSperre_; // one store operation at a time
    std::optional<QString> token_;
    QString roh_; // the token as sent, which the store keeps
    bool nurDiesenLauf_ = false;
    std::unique_ptr<GeheimnisSpeicher> speicher_; // used on the worker only, after reading
    QThreadPool schreiber_;
};
