#pragma once

// The vector unit's state between painting steps. Some of Qt's drawing leaves the upper
// halves of the AVX registers in use; until they are cleared, every plain SSE instruction
// (our pixel loops, and scalar floating point) waits on them and runs several times slower.
// Clearing them before a loop of our own costs one instruction.
namespace Vektoreinheit {

// Clears the upper register halves where the CPU has them (vzeroupper); else does nothing.
void raeume();

} // namespace Vektoreinheit
