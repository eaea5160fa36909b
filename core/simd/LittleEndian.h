#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace talvek {

// How the pixels of a decoded row lie in its bytes: the loads every per-layout loop uses.

// Little-endian words, with a plain load where the machine is little-endian.
template <class Word>
inline std::uint32_t LoadLittle(const std::uint8_t* p) {
  if constexpr (std::endian::native == std::endian::little) {
    Word word;
    std::memcpy(&word, p, sizeof word);
    return word;
  } else {
    std::uint32_t word = 0;
    for (std::size_t i = sizeof(Word); i-- > 0;) word = word << 8 | p[i];
    return word;
  }
}

inline std::uint32_t Load16(const std::uint8_t* p) { return LoadLittle<std::uint16_t>(p); }
inline std::uint32_t Load32(const std::uint8_t* p) { return LoadLittle<std::uint32_t>(p); }

inline std::uint64_t LoadLittle64(const std::uint8_t* p) {
  std::uint64_t word = 0;
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(&word, p, sizeof word);
  } else {
    for (int i = 7; i >= 0; --i) word = word << 8 | p[i];
  }
  return word;
}

}  // namespace talvek
