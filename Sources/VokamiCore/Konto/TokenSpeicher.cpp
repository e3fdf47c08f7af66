/*
 * Serves a token from memory and mirrors it to a secret store on one worker thread. setze and
 * loesche change the memory under sperre_, then queue gleicheAb, which carries over whatever the
 * memory holds when it runs, not when it was queued. sperre_ is not held during store calls, so
 * readers do not wait for them. Where both locks are needed, schreibSperre_ comes first; the
 * reverse order could deadlock.
 */
#include "VokamiCore/Konto/TokenSpeicher.h"

#include <QStringDecoder>
#include <QtConcurrent/QtConcurrentRun>

namespace {

const QString& tokenDienst() {
    static const QString name = QString::fromLatin1(TokenSpeicher::dienst);
    return name;
}

const QString& kontoName() {
    static const QString name = QString::fromLatin1(TokenSpeicher::konto);
    return name;
}

std::optional<QString> getrimmt(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty()) return std::nullopt;
    return t;
}

std::optional<QString> alsTokenText(const QByteArray& daten) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // Naming QString as the type runs the decoding here; hasError() below depends on that.
    QString text = decoder(daten);
    if (decoder.hasError()) return std::nullopt;
    return getrimmt(text);
}

} // namespace

TokenSpeicher::TokenSpeicher(std::unique_ptr<GeheimnisSpeicher> speicher)
    : speicher_(std::move(speicher)) {
    // One worker: writes reach the store in the order they were asked for.
    schreiber_.setMaxThreadCount(1);
    if (!speicher_) return;
    const GeheimnisSpeicher::Lesung lesung = speicher_->lies(tokenDienst(), kontoName());
    if (lesung.status == GeheimnisSpeicher::Lesung::Status::gefunden)
        token_ = alsTokenText(lesung.daten);
}

TokenSpeicher::~TokenSpeicher() {
    // Queued jobs use a bare this, so they must finish before the members go.
    schreiber_.waitForDone();
}

std::optional<QString> TokenSpeicher::lese() const {
    std::lock_guard lock(sperre_);
    return token_;
}

bool TokenSpeicher::nurDiesenLauf() const {
    std::lock_guard lock(sperre_);
    return nurDiesenLauf_;
}

QFuture<bool> TokenSpeicher::setze(const QString& token) {
    const std::optional<QString> neu = getrimmt(token);
    // A blank token counts as a sign-out and clears the stored one.
    if (!neu) return loesche();
    {
        std::lock_guard lock(sperre_);
        token_ = neu;
        // For " abc " readers get "abc", while the store receives " abc "; reading it back trims
        // again.
        roh_ = token;
        nurDiesenLauf_ = true; // until the store has it
    }
    return QtConcurrent::run(&schreiber_, [this, neu] {
        const bool ok = gleicheAb();
        std::lock_guard lock(sperre_);
        // After setze("a") and quickly setze("b"), the first job may already write "b"; its future
        // then yields false, as "a" is not what was kept.
        return ok && token_ == neu;
    });
}

QFuture<bool> TokenSpeicher::loesche() {
    {
        std::lock_guard lock(sperre_);
        token_.reset();
        roh_.clear();
        nurDiesenLauf_ = false;
    }
    return QtConcurrent::run(&schreiber_, [this] {
        const bool ok = gleicheAb();
        std::lock_guard lock(sperre_);
        return ok && !token_;
    });
}

bool TokenSpeicher::gleicheAb() {
    // The memory is read under the store's lock: whichever write runs last (a waiting
    // caller may run one early) leaves the latest state.
    std::lock_guard schreiben(schreibSperre_);
    std::optional<QString> soll;
    QString roh;
    {
        std::lock_guard lock(sperre_);
        soll = token_;
        roh = roh_;
    }
    bool ok = false;
    if (soll)
        // Written over the old secret, never deleted first: a refused write loses nothing.
        ok = speicher_ && speicher_->schreibe(tokenDienst(), kontoName(), roh.toUtf8());
    else
        ok = !speicher_ || speicher_->loesche(tokenDienst(), kontoName());
    std::lock_guard lock(sperre_);
    // If the token changed during the store call, the flag belongs to the newer one, whose own job
    // settles it.
    if (token_ == soll) nurDiesenLauf_ = soll.has_value() && !ok;
    return ok;
}
