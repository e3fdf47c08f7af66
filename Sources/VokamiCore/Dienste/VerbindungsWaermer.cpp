#include "VokamiCore/Dienste/VerbindungsWaermer.h"

#include "VokamiCore/Einstellungen/Einstellungen.h"
#include "VokamiCore/Grundlagen/Planer.h"
#include "VokamiCore/Netz/Adressen.h"
#include "VokamiCore/Netz/HttpTor.h"

namespace {
constexpr int ersteVerzoegerungMs = 2000;
constexpr int abstandMs = 30000;
// A list of models is a few KiB; anything past this is not worth the bytes.
constexpr qint64 maxKoerperBytes = 64 * 1024;
} // namespace

VerbindungsWaermer::KonfigQuelle VerbindungsWaermer::ausEinstellungen() {
    return [] { return GroqKonfiguration::fuer(Aufgabe::cleanup, Einstellungen::standard()); };
}

VerbindungsWaermer::VerbindungsWaermer(KonfigQuelle quelle, Planer* planer,
                                       QNetworkAccessManager* session, int fristMs)
    : quelle_(std::move(quelle))
    , planer_(planer ? planer : &standardPlaner())
    , session_(session)
    , fristMs_(fristMs)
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
    const GroqKonfiguration konfig = quelle_();
    // Unauthenticated on purpose: the answer is dropped as it arrives, only the connection
    // counts. A peer that sends without end is cut off instead of filling memory. Every half
    // minute a line would drown the log: only a peer that had to be cut off gets one.
    HttpAnfrage anfrage;
    anfrage.netz.setUrl(Adressen::angehaengt(konfig.baseURL, QStringLiteral("models")));
    HttpTor::Grenzen g;
    g.fristMs = fristMs_;
    g.maxBytes = maxKoerperBytes;
    g.maxFehlerBytes = maxKoerperBytes;
    g.nurAuffaelligesLoggen = true;
    HttpTor::feuere(anfrage, g, session_);
    plane(abstandMs);
}
