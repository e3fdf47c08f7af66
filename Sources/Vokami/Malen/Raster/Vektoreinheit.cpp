/*
 * The CPU is asked once during static initialisation, and raeume clears the registers only where
 * it reported AVX.
 */
#include "Vokami/Malen/Raster/Vektoreinheit.h"

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

namespace Vektoreinheit {

#if defined(__x86_64__) && defined(__GNUC__)
namespace {

// The attribute allows the AVX intrinsic in this function alone.
[[gnu::target("avx")]] void leereObereHaelften() {
    _mm256_zeroupper();
}

const bool mitAvx = (__builtin_cpu_init(), __builtin_cpu_supports("avx"));

} // namespace

void raeume() {
    if (mitAvx) leereObereHaelften();
}
#else
void raeume() {}
#endif

} // namespace Vektoreinheit
