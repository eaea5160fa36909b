#pragma once

// Mapped windows of files that another program may shrink while they are read (POSIX).
// Reading a mapped page that the file no longer holds raises SIGBUS, which would end the
// process; inside a guarded window it instead reads zeros and the window's owner is told.

#include <atomic>
#include <cstddef>

namespace talvek::platform {

// Guards the mapped bytes [begin, begin + length). Once a read there faults, the pages from
// the faulting one to the window's end read as zeros and `lost` is set. False when no more
// windows can be guarded at once: the caller then reads without mapping.
bool GuardMappedWindow(const void* begin, std::size_t length, std::atomic<bool>* lost);

// Ends the guard; call it before unmapping the window.
void ReleaseMappedWindow(const void* begin);

}  // namespace talvek::platform
