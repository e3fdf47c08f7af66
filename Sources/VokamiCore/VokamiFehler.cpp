/*
 * Reduces the exceptions of a request to the few cases the user is told about, and decides which
 * failures are worth another try. ausFehler picks the path by exception type: ausGroq judges the
 * kind and HTTP status, ausTransport the network code. deute groups Qt's codes for both
 * ausTransport and istWiederholbar, so moving a code to another group changes the message and the
 * retry together.
 */
#include "VokamiCore/VokamiFehler.h"

#include "VokamiCore/Groq/GroqFehler.h"
#include "VokamiCore/TransportFehler.h"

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

VokamiFehler ausTransport(QNetworkReply::NetworkError code) {
    switch (deute(code)) {
    case Transport::keinNetz:
    // Both read as offline to the user, but only the lost connection counts as repeatable in
    // istWiederholbar.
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

VokamiFehler ausGroq(const GroqFehler& f) {
    switch (f.art) {
    case GroqFehler::Art::keinKey:
        return VokamiFehler::keinKey;
    case GroqFehler::Art::ungueltigeAntwort:
        return VokamiFehler::unbekannt;
    case GroqFehler::Art::http:
        if (f.status == 401 || f.status == 403) return VokamiFehler::auth;
        // Shares the retry rule, so 408, 429 and 503 all report an overloaded server, while 404
        // ends as unbekannt. A 408 is therefore not reported as zeitueberschreitung; that case
        // comes from the transport's own timeout.
        if (VokamiFehler::istWiederholbar(f.status)) return VokamiFehler::serverUeberlastet;
        return VokamiFehler::unbekannt;
    }
    return VokamiFehler::unbekannt;
}

} // namespace

QString VokamiFehler::meldungKey() const {
    switch (fall_) {
    case offline:
        return QStringLiteral("fehler.offline");
    case zeitueberschreitung:
        return QStringLiteral("fehler.timeout");
    case auth:
        return QStringLiteral("fehler.auth");
    case serverUeberlastet:
        return QStringLiteral("fehler.serverlast");
    case keinKey:
        return QStringLiteral("fehler.keinKey");
    case unbekannt:
        break;
    }
    // The key for unbekannt is the general one and does not follow the name of the case.
    return QStringLiteral("fehler.groq");
}

QString VokamiFehler::name() const {
    switch (fall_) {
    case offline:
        return QStringLiteral("offline");
    case zeitueberschreitung:
        return QStringLiteral("zeitueberschreitung");
    case auth:
        return QStringLiteral("auth");
    case serverUeberlastet:
        return QStringLiteral("serverUeberlastet");
    case keinKey:
        return QStringLiteral("keinKey");
    case unbekannt:
        break;
    }
    return QStringLiteral("unbekannt");
}

VokamiFehler VokamiFehler::ausFehler(const std::exception_ptr& fehler, bool online) {
    // Being offline outranks the exception, so even a rejected key is reported as offline then.
    // The null check has to come before the rethrow, which needs an exception to throw.
    if (!online) return offline;
    if (!fehler) return unbekannt;
    try {
        std::rethrow_exception(fehler);
    } catch (const GroqFehler& f) {
        return ausGroq(f);
    } catch (const TransportFehler& f) {
        return ausTransport(f.code);
    } catch (...) {
    }
    return unbekannt;
}

bool VokamiFehler::istWiederholbar(int status) {
    return status == 408 || status == 429 || (status >= 500 && status <= 599);
}

bool VokamiFehler::istWiederholbar(QNetworkReply::NetworkError code) {
    switch (deute(code)) {
    case Transport::zeitUeberschritten:
    case Transport::verbindungVerloren:
    case Transport::verbindungAbgelehnt:
        return true;
    case Transport::keinNetz:
    // An unknown host is not tried again, although ausTransport reports it like a refused
    // connection, which is. Cancelled requests fall under sonstiges and are not repeated either.
    case Transport::hostUnbekannt:
    case Transport::sonstiges:
        break;
    }
    return false;
}
