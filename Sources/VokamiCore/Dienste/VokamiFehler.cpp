/*
 * Reduces a caught error to one of six cases for the user, and decides which statuses and network
 * codes deserve another attempt. Transport codes pass through deute() first, so the message and
 * the retry rule share one reading of Qt's codes yet group them differently. Service errors are
 * sorted by kind and then by HTTP status. The case value doubles as the index into the table of
 * names and message keys.
 */
#include "VokamiCore/Dienste/VokamiFehler.h"

#include "VokamiCore/Grundlagen/TransportFehler.h"
#include "VokamiCore/Netz/DienstFehler.h"

#include <iterator>

namespace {

// What a transport failure means, independent of Qt's code names. Qt has one code for
// every failed name lookup, so "host unknown" covers a failed DNS server as well.
enum class Transport {
    keinNetz,           // no network to send on at all
    verbindungVerloren, // the connection broke mid-request
    zeitUeberschritten,
    verbindungAbgelehnt,
    hostUnbekannt,
    sonstiges, // cancelled, TLS, proxy, protocol, ...
};

// Codes not named here fall to sonstiges, which is shown as unbekannt and not retried.
Transport deute(QNetworkReply::NetworkError code) {
    switch (code) {
    case QNetworkReply::NetworkSessionFailedError:
        return Transport::keinNetz;
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::TemporaryNetworkFailureError: // Qt: "should be resubmitted"
        return Transport::verbindungVerloren;
    case QNetworkReply::TimeoutError:
        return Transport::zeitUeberschritten;
    case QNetworkReply::ConnectionRefusedError:
        return Transport::verbindungAbgelehnt;
    case QNetworkReply::HostNotFoundError:
        return Transport::hostUnbekannt;
    default:
        return Transport::sonstiges;
    }
}

// A refused connection and an unknown host are both told as an overloaded server, though only the
// first is retryable.
VokamiFehler ausTransport(QNetworkReply::NetworkError code) {
    switch (deute(code)) {
    case Transport::keinNetz:
    case Transport::verbindungVerloren:
        return VokamiFehler::offline;
    case Transport::zeitUeberschritten:
        return VokamiFehler::zeitueberschreitung;
    case Transport::verbindungAbgelehnt:
    case Transport::hostUnbekannt:
        return VokamiFehler::serverUeberlastet;
    case Transport::sonstiges:
        break;
    }
    return VokamiFehler::unbekannt;
}

VokamiFehler ausGroq(const DienstFehler& f) {
    switch (f.art) {
    case DienstFehler::Art::keinKey:
        return VokamiFehler::keinKey;
    case DienstFehler::Art::ungueltigeAntwort:
        return VokamiFehler::unbekannt;
    case DienstFehler::Art::http:
        // Examples: 401 gives auth, 429 and 503 give serverUeberlastet, 404 gives unbekannt.
        if (f.status == 401 || f.status == 403) return VokamiFehler::auth;
        if (VokamiFehler::istWiederholbar(f.status)) return VokamiFehler::serverUeberlastet;
        return VokamiFehler::unbekannt;
    }
    // Reached only if art holds a value outside the cases above.
    return VokamiFehler::unbekannt;
}

struct Texte {
    const char* name;
    const char* meldungKey;
};
// In the order of the cases.
constexpr Texte texte[] = {
    {"offline", "fehler.offline"}, {"zeitueberschreitung", "fehler.timeout"},
    {"auth", "fehler.auth"},       {"serverUeberlastet", "fehler.serverlast"},
    {"keinKey", "fehler.keinKey"}, {"unbekannt", "fehler.groq"},
};
// Catches a missing or surplus row, but not two swapped ones: a new case needs its row at the same
// position, and unbekannt has to stay last.
static_assert(std::size(texte) == VokamiFehler::unbekannt + 1);

} // namespace

QString VokamiFehler::meldungKey() const {
    return QLatin1String(texte[fall_].meldungKey);
}

QString VokamiFehler::name() const {
    return QLatin1String(texte[fall_].name);
}

VokamiFehler VokamiFehler::ausFehler(const std::exception_ptr& fehler, bool online) {
    // Being offline outranks the error itself: even a 401 is then reported as offline.
    if (!online) return offline;
    if (!fehler) return unbekannt;
    try {
        // An exception_ptr can't be inspected directly; rethrowing it lets the handlers pick by
        // type. Nothing leaves this function, since the last handler swallows the rest.
        std::rethrow_exception(fehler);
    } catch (const DienstFehler& f) {
        return ausGroq(f);
    } catch (const TransportFehler& f) {
        return ausTransport(f.code);
    } catch (...) {
    }
    return unbekannt;
}

// Request timeout, too many requests and the whole 5xx range: 500 and 599 count, 499 and 600
// don't.
bool VokamiFehler::istWiederholbar(int status) {
    return status == 408 || status == 429 || (status >= 500 && status <= 599);
}

// keinNetz and verbindungVerloren are both shown as offline, but only a connection lost midway is
// worth repeating.
bool VokamiFehler::istWiederholbar(QNetworkReply::NetworkError code) {
    switch (deute(code)) {
    case Transport::zeitUeberschritten:
    case Transport::verbindungVerloren:
    case Transport::verbindungAbgelehnt:
        return true;
    case Transport::keinNetz:
    case Transport::hostUnbekannt:
    case Transport::sonstiges:
        break;
    }
    return false;
}
