#include "Vokami/Malen/Renderlauf.h"

#include <atomic>

namespace Renderlauf {
namespace {
// Process-wide by nature: the run is either a render run or not.
std::atomic<bool> gesetzt{false};
} // namespace

bool aktiv() {
    return gesetzt.load(std::memory_order_relaxed);
}

void setzeAktiv(bool aktiv) {
    gesetzt.store(aktiv, std::memory_order_relaxed);
}

} // namespace Renderlauf
