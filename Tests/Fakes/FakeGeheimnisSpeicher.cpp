/*
 * Keeps secrets in a map that one mutex guards together with the counters, the hook and the
 * failure flag, so that test and worker threads can use it at once. Reads, writes and deletes
 * count themselves first and then consult the flag. Writes and deletes also run the test's hook
 * before they take the mutex.
 */
#include "FakeGeheimnisSpeicher.h"

GeheimnisSpeicher::Lesung FakeGeheimnisSpeicher::lies(const QString& dienst, const QString& konto) {
    std::lock_guard lock(sperre_);
    // Counted before the flag is checked, so failed attempts show up too.
    ++lesungen_;
    if (gesperrt_) return {Lesung::Status::fehler, {}};
    const auto it = eintraege_.find({dienst, konto});
    // An absent entry is reported differently from a store that cannot be read.
    if (it == eintraege_.end()) return {Lesung::Status::fehlt, {}};
    return {Lesung::Status::gefunden, it->second};
}

bool FakeGeheimnisSpeicher::schreibe(const QString& dienst, const QString& konto,
                                     const QByteArray& daten) {
    // Must come before the lock: the helper takes the same non-recursive mutex and would deadlock
    // under it.
    warteVorAenderung();
    std::lock_guard lock(sperre_);
    ++schreibungen_;
    if (gesperrt_) return false;
    eintraege_[{dienst, konto}] = daten;
    return true;
}

bool FakeGeheimnisSpeicher::loesche(const QString& dienst, const QString& konto) {
    warteVorAenderung();
    std::lock_guard lock(sperre_);
    ++loeschungen_;
    if (gesperrt_) return false;
    // Erasing an absent key is harmless and still counts as success.
    eintraege_.erase({dienst, konto});
    return true;
}

void FakeGeheimnisSpeicher::setzeVorAenderung(std::function<void()> haken) {
    std::lock_guard lock(sperre_);
    vorAenderung_ = std::move(haken);
}

void FakeGeheimnisSpeicher::warteVorAenderung() {
    // The copy is made under the mutex but called without it, so a blocked hook does not hold up
    // other threads and may itself use the store.
    std::function<void()> haken;
    {
        std::lock_guard lock(sperre_);
        haken = vorAenderung_;
    }
    if (haken) haken();
}

void FakeGeheimnisSpeicher::setzeGesperrt(bool gesperrt) {
    std::lock_guard lock(sperre_);
    gesperrt_ = gesperrt;
}

std::optional<QByteArray> FakeGeheimnisSpeicher::eintrag(const QString& dienst,
                                                         const QString& konto) const {
    std::lock_guard lock(sperre_);
    const auto it = eintraege_.find({dienst, konto});
    if (it == eintraege_.end()) return std::nullopt;
    return it->second;
}

void FakeGeheimnisSpeicher::legeAb(const QString& dienst, const QString& konto,
                                   const QByteArray& daten) {
    std::lock_guard lock(sperre_);
    eintraege_[{dienst, konto}] = daten;
}

std::size_t FakeGeheimnisSpeicher::anzahl() const {
    std::lock_guard lock(sperre_);
    return eintraege_.size();
}

int FakeGeheimnisSpeicher::lesungen() const {
    std::lock_guard lock(sperre_);
    return lesungen_;
}
int FakeGeheimnisSpeicher::schreibungen() const {
    std::lock_guard lock(sperre_);
    return schreibungen_;
}
int FakeGeheimnisSpeicher::loeschungen() const {
    std::lock_guard lock(sperre_);
    return loeschungen_;
}
