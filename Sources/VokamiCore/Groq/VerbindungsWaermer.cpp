/*
 * Sends a small GET to the configured address at intervals, so that the session keeps a connection
 * open. starte plans the first request; feuere sends it and plans its successor, so the chain
 * keeps itself going. Each planned call carries the generation it was planned under. starte and
 * stoppe raise that counter, which makes an older call return without sending or planning
 * anything.
 */
#include "VokamiCore/Groq/VerbindungsWaermer.h"

#include "VokamiCore/Einstellungen/Einstellungen.h"
#include "VokamiCore/Groq/Adressen.h"
#include "VokamiCore/Groq/GroqVerbindung.h"
#include "VokamiCore/Grundlagen/Planer.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>

namespace {
constexpr int ersteVerzoegerungMs = 2000;
constexpr int abstandMs = 30000;

Planer& standardPlaner() {
    static QtPlaner planer;
    return planer;
}
} // namespace

VerbindungsWaermer::KonfigQuelle VerbindungsWaermer::ausEinstellungen() {
    return [] { return GroqKonfiguration::fuer(Aufgabe::cleanup, Einstellungen::standard()); };
}

VerbindungsWaermer::VerbindungsWaermer(KonfigQuelle quelle, Planer* planer,
                                       QNetworkAccessManager* session)
    : quelle_(std::move(quelle))
    , planer_(planer ? planer : &standardPlaner())
    , session_(session)
    , kontext_(std::make_unique<QObject>()) {}

void VerbindungsWaermer::starte() {
    ++generation_; // replaces a running schedule
    laeuft_ = true;
    plane(ersteVerzoegerungMs);
}

void VerbindungsWaermer::stoppe() {
    ++generation_;
    laeuft_ = false;
}

void VerbindungsWaermer::plane(int ms) {
    const quint64 generation = generation_;
    planer_->plane(ms, kontext_.get(), [this, generation] { feuere(generation); });
}

void VerbindungsWaermer::feuere(quint64 generation) {
    if (generation != generation_) return;
    // Asked anew for each request, so the next one goes to whatever base URL the source then
    // returns.
    const GroqKonfiguration konfig = quelle_();
    // Unauthenticated on purpose: the answer is never read, only the connection counts.
    QNetworkRequest anfrage(Adressen::angehaengt(konfig.baseURL, QStringLiteral("models")));
    // Shorter than abstandMs, so a request that gets no data at all ends before the next one
    // starts.
    anfrage.setTransferTimeout(25000);
    QNetworkAccessManager* session = session_ ? session_ : GroqVerbindung::geteilteSession();
    QNetworkReply* reply = session->get(anfrage);
    QObject::connect(reply, &QNetworkReply::finished, reply, &QObject::deleteLater);
    plane(abstandMs);
}
