#pragma once

#include <cstddef>

namespace talvek::platform {

// Large, long-lived buffers aligned to a huge page of the system, where alignment that
// large is allowed for a static object (Linux), so that their memory can come in huge pages.
#ifdef __linux__
#define TALVEK_HUGE_PAGE_ALIGNED alignas(2097152)
#else
#define TALVEK_HUGE_PAGE_ALIGNED
#endif

// Asks the system to back the whole huge pages inside [begin, begin + size) with huge
// pages, before they are first touched: a fresh page costs a fault each, and a 4 MB buffer
// of small pages costs a thousand. Only advice: a system that will not does nothing.
void PreferHugePages(void* begin, std::size_t size);

}  // namespace talvek::platform
