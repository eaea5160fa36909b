#pragma once

#include <vector>

// Where the machine has them: 128-bit integer vectors at compile time, 256-bit ones chosen
// at run time (GCC and Clang on x86-64).
#if defined(__SSE2__) || defined(_M_X64) || (defined(_M_IX86_FP) && _M_IX86_FP >= 2)
#define TALVEK_HAS_SSE2 1
#endif
#if (defined(__GNUC__) || defined(__clang__)) && defined(__x86_64__)
#define TALVEK_HAS_AVX2 1
#define TALVEK_AVX2_TARGET __attribute__((target("avx2,popcnt")))
#endif

#ifdef TALVEK_HAS_SSE2
#include <emmintrin.h>
#endif
#ifdef TALVEK_HAS_AVX2
#include <immintrin.h>
#endif

#if defined(__GNUC__) || defined(__clang__)
#define TALVEK_ALWAYS_INLINE inline __attribute__((always_inline))
#else
#define TALVEK_ALWAYS_INLINE inline
#endif

// Keeps `value` in a scalar register here: stops compilers from vectorizing a loop of table
// look-ups into an emulated gather, several times slower than the plain loads.
#if defined(__GNUC__) || defined(__clang__)
#define TALVEK_KEEP_SCALAR(value) asm("" : "+r"(value))
#else
#define TALVEK_KEEP_SCALAR(value) (void)0
#endif

namespace talvek {

// The widest integer vectors the pixel loops use. Portable is plain C++ on 64-bit words:
// every machine runs it, and the tests check it beside the others.
enum class VectorUnit { Portable, Sse2, Avx2 };

// The units this machine runs, narrowest first.
std::vector<VectorUnit> UsableVectorUnits();

// The unit the loops use: the widest usable one, unless UseVectorUnit chose another.
VectorUnit ActiveVectorUnit();

// For tests and measurements; `unit` must be usable.
void UseVectorUnit(VectorUnit unit);

}  // namespace talvek
