/*
 * Passes each streaming call straight to the one client it owns and keeps no state besides it, so
 * the rules on call order and failure are the client's.
 */
#include "Vokami/Koordinator/EUStreamDienst.h"

#include "VokamiCore/Dienste/EUStreamClient.h"

EUStreamDienst::EUStreamDienst(std::unique_ptr<EUStreamClient> client)
    : client_(std::move(client)) {}

// Defined here, where EUStreamClient is a complete type: the unique_ptr needs that to delete it.
EUStreamDienst::~EUStreamDienst() = default;

void EUStreamDienst::setzeRueckrufe(Rueckruf delta, Rueckruf segment) {
    client_->onDelta = std::move(delta);
    client_->onSegment = std::move(segment);
}

bool EUStreamDienst::starte(const QString& vokabular, const QString& sprache, bool schnell) {
    return client_->starte(vokabular, sprache, schnell);
}

bool EUStreamDienst::vorverbinde(const QString& vokabular, const QString& sprache, bool schnell) {
    return client_->vorverbinde(vokabular, sprache, schnell);
}

void EUStreamDienst::sende(const QByteArray& chunk) {
    client_->sende(chunk);
}

void EUStreamDienst::endeSignalisieren() {
    client_->endeSignalisieren();
}

QCoro::Task<std::optional<QString>> EUStreamDienst::beende() {
    // Hands the client's own task to the caller; nothing is awaited here.
    return client_->beende();
}

void EUStreamDienst::brichAb() {
    client_->brichAb();
}

QString EUStreamDienst::voll() const {
    return client_->voll();
}

bool EUStreamDienst::diktatAktiv() const {
    return client_->diktatAktiv();
}
