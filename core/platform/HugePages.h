#pragma once

#include <cstddef>

namespace talvek::platform {

inline constexpr std::size_t kHugePageBytes = std::size_t(2) << 20;

// The bytes of the whole huge pages that `bytes` needs.
constexpr std::size_t WholeHugePages(std::size_t bytes) {
  return (bytes + kHugePageBytes - 1) / kHugePageBytes * kHugePageBytes;
}

// Large, long-lived static buffers aligned to a huge page, where alignment that large is
// allowed for a static object (Linux), so that their memory can come in huge pages.
#ifdef __linux__
#define TALVEK_HUGE_PAGE_ALIGNED alignas(2097152)
#else
#define TALVEK_HUGE_PAGE_ALIGNED
#endif

// Asks the system to back [begin, begin + size) with huge pages, before it is first
// touched: a fresh page costs a fault each, and a 4 MB buffer of small pages costs a
// thousand. Only advice: a system that will not does nothing.
void PreferHugePages(void* begin, std::size_t size);

}  // namespace talvek::platform
