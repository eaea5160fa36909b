#pragma once

#include <bit>
#include <cstdint>

// Plain x86-64 has no popcount instruction, but nearly every such machine does: code built
// for it with TALVEK_POPCNT_TARGET runs where HasPopcnt says so.
#if (defined(__GNUC__) || defined(__clang__)) && defined(__x86_64__) && !defined(__POPCNT__)
#define TALVEK_POPCNT_AT_RUN_TIME 1
#define TALVEK_POPCNT_TARGET __attribute__((target("popcnt")))
#endif

namespace talvek {

// std::popcount is a library call where the target lacks a popcount instruction (plain
// x86-64); this inline form is faster than that call.
inline std::uint32_t CountBits(std::uint64_t word) {
#if defined(__POPCNT__) || defined(__ARM_NEON) || defined(__aarch64__)
  return std::uint32_t(std::popcount(word));
#else
  word -= (word >> 1) & 0x5555555555555555u;
  word = (word & 0x3333333333333333u) + ((word >> 2) & 0x3333333333333333u);
  word = (word + (word >> 4)) & 0x0F0F0F0F0F0F0F0Fu;
  return std::uint32_t((word * 0x0101010101010101u) >> 56);
#endif
}

#ifdef TALVEK_POPCNT_AT_RUN_TIME
// Whether this machine has the popcount instruction.
bool HasPopcnt();
#endif

}  // namespace talvek
