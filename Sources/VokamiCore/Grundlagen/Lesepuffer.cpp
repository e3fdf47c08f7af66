#include "VokamiCore/Grundlagen/Lesepuffer.h"

#include <QFile>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>

#include <sys/mman.h>

namespace {

constexpr size_t grosseSeite = size_t(2) << 20;

struct Abbild {
    void* anfang = nullptr;
    size_t laenge = 0;
};

// Anonymous memory of at least `laenge` bytes that begins and ends on a huge-page boundary,
// so that all of it can be backed by huge pages; nullopt when there is none.
std::optional<Abbild> bilde(size_t laenge) {
    const size_t gerundet = (laenge + grosseSeite - 1) / grosseSeite * grosseSeite;
    const size_t mitRand = gerundet + grosseSeite;
    void* roh =
        ::mmap(nullptr, mitRand, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (roh == MAP_FAILED) return std::nullopt;
    const auto anfang = reinterpret_cast<std::uintptr_t>(roh);
    const std::uintptr_t ausgerichtet = (anfang + grosseSeite - 1) & ~(grosseSeite - 1);
    if (ausgerichtet > anfang) ::munmap(roh, ausgerichtet - anfang);
    const std::uintptr_t ende = ausgerichtet + gerundet;
    if (anfang + mitRand > ende) ::munmap(reinterpret_cast<void*>(ende), anfang + mitRand - ende);
    // Only a wish: without huge pages the memory is merely slower to fill and to scan.
    ::madvise(reinterpret_cast<void*>(ausgerichtet), gerundet, MADV_HUGEPAGE);
    return Abbild{reinterpret_cast<void*>(ausgerichtet), gerundet};
}

} // namespace

std::unique_ptr<const Lesepuffer> Lesepuffer::lies(QFile& datei) {
    std::unique_ptr<Lesepuffer> puffer(new Lesepuffer);
    // One byte over what is expected: a read that fills it tells that the file grew.
    const qint64 erwartet = std::max<qint64>(datei.size() - datei.pos(), 0);
    if (!puffer->vergroessere(erwartet + 1)) return nullptr;
    for (;;) {
        if (puffer->groesse_ == puffer->kapazitaet_ &&
            !puffer->vergroessere(puffer->kapazitaet_ * 2))
            return nullptr;
        const qint64 gelesen =
            datei.read(puffer->daten_ + puffer->groesse_, puffer->kapazitaet_ - puffer->groesse_);
        if (gelesen < 0) return nullptr;
        if (gelesen == 0) break;
        puffer->groesse_ += gelesen;
    }
    return puffer;
}

Lesepuffer::~Lesepuffer() {
    gibFrei();
}

bool Lesepuffer::vergroessere(qsizetype kapazitaet) {
    std::optional<Abbild> abbild;
    if (kapazitaet >= abbildAb) abbild = bilde(size_t(kapazitaet));
    char* neu = abbild ? static_cast<char*>(abbild->anfang)
                       : static_cast<char*>(std::malloc(size_t(kapazitaet)));
    if (!neu) return false;
    if (groesse_ > 0) std::memcpy(neu, daten_, size_t(groesse_));
    gibFrei();
    daten_ = neu;
    kapazitaet_ = abbild ? qsizetype(abbild->laenge) : kapazitaet;
    abbild_ = abbild ? abbild->anfang : nullptr;
    abbildLaenge_ = abbild ? abbild->laenge : 0;
    return true;
}

void Lesepuffer::gibFrei() {
    if (abbild_)
        ::munmap(abbild_, abbildLaenge_);
    else
        std::free(daten_);
    daten_ = nullptr;
    abbild_ = nullptr;
}
