/*
 * Pins how failures are sorted, both for the user and for retrying. VokamiFehler turns a captured
 * exception plus the online state into one of six kinds, each with a message key and a name. A
 * separate pair of checks decides from an HTTP status or a transport code whether a request may be
 * repeated. DienstFehler supplies the service errors, whose equality and wording are tested at the
 * end.
 */
#include "VokamiCore/Dienste/VokamiFehler.h"
#include "VokamiCore/Grundlagen/TransportFehler.h"
#include "VokamiCore/Netz/DienstFehler.h"

#include <QJsonParseError>

#include <gtest/gtest.h>

#include <stdexcept>
#include <unordered_set>

namespace {

using VF = VokamiFehler;
using NE = QNetworkReply::NetworkError;

// Produces the std::exception_ptr that ausFehler() takes, so the tables can hold failures without
// a throw and catch for every row.
std::exception_ptr transport(NE code) {
    return std::make_exception_ptr(TransportFehler(code, QStringLiteral("x")));
}
std::exception_ptr http(int status) {
    return std::make_exception_ptr(DienstFehler::http(status, QStringLiteral("body")));
}
// A std::string makes gtest print the kind as readable text when a comparison fails.
std::string name(VF f) {
    return f.name().toStdString();
}

} // namespace

TEST(VokamiFehler, MeldungKeysUndNamen) {
    struct Fall {
        VF fehler;
        const char* key;
        const char* name;
    };
    // Key and name are pinned separately because one can't be derived from the other:
    // zeitueberschreitung, for example, has the key fehler.timeout.
    const Fall faelle[] = {
        {VF::offline, "fehler.offline", "offline"},
        {VF::zeitueberschreitung, "fehler.timeout", "zeitueberschreitung"},
        {VF::auth, "fehler.auth", "auth"},
        {VF::serverUeberlastet, "fehler.serverlast", "serverUeberlastet"},
        {VF::keinKey, "fehler.keinKey", "keinKey"},
        {VF::unbekannt, "fehler.groq", "unbekannt"},
    };
    // The set needs both hash and equality of the kinds. Six entries at the end prove that no two
    // of them compare equal.
    std::unordered_set<VF> gesehen;
    for (const auto& f : faelle) {
        EXPECT_EQ(f.fehler.meldungKey(), QLatin1String(f.key));
        EXPECT_EQ(f.fehler.name(), QLatin1String(f.name));
        gesehen.insert(f.fehler);
    }
    EXPECT_EQ(gesehen.size(), 6u);
}

TEST(VokamiFehler, ArtEinesFehlers) {
    struct Fall {
        const char* was;
        std::exception_ptr fehler;
        // The kind expected while the machine is online; the offline result is the same for every
        // row and is checked in the loop.
        VF online;
    };
    // The statuses probe the edges of each group: 499 and 600 lie just outside the server range,
    // 500 and 599 just inside, and 408 and 429 join it although they are client statuses. A
    // refused connection or unknown host counts as a server problem, since the row assumes a
    // working network. The last rows cover what a handler for std::exception would miss: a foreign
    // struct, an int, and an empty pointer, which must not be rethrown.
    const Fall faelle[] = {
        {"kein Key", std::make_exception_ptr(DienstFehler::keinKey()), VF::keinKey},
        {"ungueltige Antwort", std::make_exception_ptr(DienstFehler::ungueltigeAntwort()),
         VF::unbekannt},
        {"401", http(401), VF::auth},
        {"403", http(403), VF::auth},
        {"400", http(400), VF::unbekannt},
        {"404", http(404), VF::unbekannt},
        {"408", http(408), VF::serverUeberlastet},
        {"429", http(429), VF::serverUeberlastet},
        {"499", http(499), VF::unbekannt},
        {"500", http(500), VF::serverUeberlastet},
        {"599", http(599), VF::serverUeberlastet},
        {"600", http(600), VF::unbekannt},
        {"stream refused", std::make_exception_ptr(DienstFehler::http(503, "stream")),
         VF::serverUeberlastet},
        {"no network", transport(NE::NetworkSessionFailedError), VF::offline},
        {"connection lost", transport(NE::RemoteHostClosedError), VF::offline},
        {"roaming", transport(NE::TemporaryNetworkFailureError), VF::offline},
        {"timed out", transport(NE::TimeoutError), VF::zeitueberschreitung},
        {"refused", transport(NE::ConnectionRefusedError), VF::serverUeberlastet},
        {"host not found", transport(NE::HostNotFoundError), VF::serverUeberlastet},
        {"cancelled", transport(NE::OperationCanceledError), VF::unbekannt},
        {"tls", transport(NE::SslHandshakeFailedError), VF::unbekannt},
        {"proxy", transport(NE::ProxyTimeoutError), VF::unbekannt},
        {"unknown network", transport(NE::UnknownNetworkError), VF::unbekannt},
        {"other exception", std::make_exception_ptr(std::runtime_error("json")), VF::unbekannt},
        {"non-std exception", std::make_exception_ptr(QJsonParseError{}), VF::unbekannt},
        {"int", std::make_exception_ptr(42), VF::unbekannt},
        {"nothing", std::exception_ptr{}, VF::unbekannt},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.was);
        EXPECT_EQ(name(VF::ausFehler(f.fehler, true)), name(f.online));
        // Offline wins over every error, also a missing key.
        EXPECT_EQ(name(VF::ausFehler(f.fehler, false)), "offline");
    }
}

TEST(VokamiFehler, WiederholbareStatus) {
    const int ja[] = {408, 429, 500, 503, 599};
    // Success, redirects and ordinary client errors are not repeated. 0, -1, 600 and 999 make sure
    // that values outside the known status groups don't slip in through an open-ended comparison.
    const int nein[] = {0, 200, 204, 301, 400, 401, 403, 404, 409, 499, 600, 999, -1};
    for (int s : ja)
        EXPECT_TRUE(VF::istWiederholbar(s)) << s;
    for (int s : nein)
        EXPECT_FALSE(VF::istWiederholbar(s)) << s;
}

// Qt's error enum converts implicitly to int, so transport codes need a rule that is not confused
// with the one for statuses. InternalServerError as a transport code is not repeated, while the
// HTTP status 500 is.
TEST(VokamiFehler, WiederholbareTransportfehler) {
    const NE ja[] = {NE::TimeoutError, NE::RemoteHostClosedError, NE::TemporaryNetworkFailureError,
                     NE::ConnectionRefusedError};
    // NoError belongs here as well: a call that did not fail gives no reason to repeat it.
    const NE nein[] = {NE::NoError,
                       NE::NetworkSessionFailedError,
                       NE::HostNotFoundError,
                       NE::OperationCanceledError,
                       NE::SslHandshakeFailedError,
                       NE::ProxyConnectionRefusedError,
                       NE::UnknownNetworkError,
                       NE::ContentNotFoundError,
                       NE::InternalServerError,
                       NE::ProtocolFailure};
    for (NE c : ja)
        EXPECT_TRUE(VF::istWiederholbar(c)) << c;
    for (NE c : nein)
        EXPECT_FALSE(VF::istWiederholbar(c)) << c;
}

// The two rules are independent: what is retried and what the user is shown.
TEST(VokamiFehler, WiederholungUndArtSindUnabhaengig) {
    // The first pair is repeated although the user would see "offline"; the second is not repeated
    // although it is shown as an overloaded server. Deriving one rule from the other would break
    // one of the two pairs.
    EXPECT_TRUE(VF::istWiederholbar(NE::RemoteHostClosedError));
    EXPECT_EQ(name(VF::ausFehler(transport(NE::RemoteHostClosedError), true)), "offline");
    EXPECT_FALSE(VF::istWiederholbar(NE::HostNotFoundError));
    EXPECT_EQ(name(VF::ausFehler(transport(NE::HostNotFoundError), true)), "serverUeberlastet");
}

TEST(DienstFehler, Gleichheit) {
    // Equality covers the kind, the status and the body: changing just the body or just the status
    // makes two errors unequal.
    EXPECT_EQ(DienstFehler::http(429, "a"), DienstFehler::http(429, "a"));
    EXPECT_FALSE(DienstFehler::http(429, "a") == DienstFehler::http(429, "b"));
    EXPECT_FALSE(DienstFehler::http(429, "a") == DienstFehler::http(500, "a"));
    EXPECT_EQ(DienstFehler::keinKey(), DienstFehler::keinKey());
    EXPECT_FALSE(DienstFehler::keinKey() == DienstFehler::ungueltigeAntwort());
}

// What failed, in words: never a type name, never the service's own body text.
TEST(DienstFehler, BeschreibungInWorten) {
    struct Fall {
        DienstFehler fehler;
        const char* erwartet;
    };
    // Every HTTP row carries the body "geheim", and the comparison is against the complete text,
    // so a leaked body would fail the row. Status 499 has no words of its own and shows the bare
    // number.
    const Fall faelle[] = {
        {DienstFehler::http(401, "geheim"), "HTTP-Status 401 (nicht autorisiert)"},
        {DienstFehler::http(404, "geheim"), "HTTP-Status 404 (nicht gefunden)"},
        {DienstFehler::http(429, "geheim"), "HTTP-Status 429 (zu viele Anfragen)"},
        {DienstFehler::http(503, "geheim"), "HTTP-Status 503 (Dienst nicht verfügbar)"},
        {DienstFehler::http(499, "geheim"), "HTTP-Status 499"},
        {DienstFehler::keinKey(), "weder API-Schlüssel noch Geräte-ID für die Anfrage"},
        {DienstFehler::ungueltigeAntwort(),
         "ungültige Antwort des Dienstes (kein gültiges JSON, kein HTTP oder unvollständig)"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.erwartet);
        // what() delivers UTF-8 bytes; decoding both sides keeps the umlauts comparable.
        EXPECT_EQ(QString::fromUtf8(f.fehler.what()), QString::fromUtf8(f.erwartet));
        EXPECT_FALSE(QString::fromUtf8(f.fehler.what()).contains(QStringLiteral("Groq")));
    }
}
