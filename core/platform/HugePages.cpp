#include "platform/HugePages.h"

#include <cstdint>

#ifdef __linux__
#include <sys/mman.h>
#endif

namespace talvek::platform {

void PreferHugePages(void* begin, std::size_t size) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
  constexpr std::uintptr_t kHugePage = kHugePageBytes;
  // Whole huge pages around the buffer: the system only ever uses one that lies inside the
  // mapping, and whatever else shares it only gains.
  const std::uintptr_t first = reinterpret_cast<std::uintptr_t>(begin) & ~(kHugePage - 1);
  const std::uintptr_t end = (reinterpret_cast<std::uintptr_t>(begin) + size + kHugePage - 1) & ~(kHugePage - 1);
  ::madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
#else
  (void)begin, (void)size;
#endif
}

}  // namespace talvek::platform
