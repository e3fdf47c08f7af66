#pragma once

#include <QNetworkReply>
#include <QString>

#include <cstddef>
#include <exception>
#include <functional>

// The kind of a failed dictation as the user is told it, and the shared rules on which
// failures are worth another attempt. Nothing throws a VokamiFehler: it is computed
// from a thrown error (DienstFehler, TransportFehler, anything else) and then shown.
// Pure functions without state; callable from any thread.
class VokamiFehler {
public:
    enum Fall : unsigned char {
        offline,
        zeitueberschreitung,
        auth,
        serverUeberlastet,
        keinKey,
        unbekannt,
    };

    constexpr VokamiFehler(Fall fall)
        : fall_(fall) {}
    constexpr operator Fall() const { return fall_; }

    // The localisation key the HUD shows.
    QString meldungKey() const;
    // The case's own name, for log lines.
    QString name() const;

    // `online` is the reachability flag read by the caller when the failure happened.
    // An empty pointer counts as an unknown error.
    static VokamiFehler ausFehler(const std::exception_ptr& fehler, bool online);

    static bool istWiederholbar(int status);
    static bool istWiederholbar(QNetworkReply::NetworkError code);

private:
    Fall fall_;
};

template <> struct std::hash<VokamiFehler> {
    std::size_t operator()(VokamiFehler f) const noexcept {
        return std::hash<int>{}(static_cast<int>(static_cast<VokamiFehler::Fall>(f)));
    }
};
