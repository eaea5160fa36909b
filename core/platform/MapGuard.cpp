#include "platform/MapGuard.h"

#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <mutex>

namespace talvek::platform {

namespace {

// Enough for every reader thread of several pictures at once; beyond it windows are not mapped.
constexpr std::size_t kSlots = 64;

// One guarded window. Only the thread that took the slot changes it, and the version is odd
// while it does, so that the signal handler, on any thread, never acts on half-written bounds.
struct Slot {
  std::atomic<bool> taken{false};
  std::atomic<std::uint32_t> version{0};
  std::atomic<std::uintptr_t> begin{0};
  std::atomic<std::uintptr_t> end{0};
  std::atomic<std::atomic<bool>*> lost{nullptr};
};

std::array<Slot, kSlots> slots;
struct sigaction previousAction {};
std::uintptr_t pageSize = 0;

// Puts zeros in place of the lost pages, from the faulting one to the window's end, so that the
// read that faulted can go on. False when `address` lies in no guarded window.
bool ReplaceLostPages(std::uintptr_t address) {
  for (Slot& slot : slots) {
    const std::uint32_t version = slot.version.load();
    const std::uintptr_t begin = slot.begin.load(), end = slot.end.load();
    std::atomic<bool>* lost = slot.lost.load();
    if (version % 2 != 0 || slot.version.load() != version) continue;
    if (begin == 0 || address < begin || address >= end) continue;
    const std::uintptr_t page = address & ~(pageSize - 1);
    void* zeros =
        ::mmap(reinterpret_cast<void*>(page), end - page, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0);
    if (zeros == MAP_FAILED) return false;
    lost->store(true);
    return true;
  }
  return false;
}

void OnBusError(int signal, siginfo_t* info, void* context) {
  const int savedErrno = errno;
  const bool handled = ReplaceLostPages(reinterpret_cast<std::uintptr_t>(info->si_addr));
  errno = savedErrno;
  if (handled) return;
  // Not ours: the handler from before takes it. With the default action restored, the faulting
  // read repeats on return and ends the process as it would have without us.
  if ((previousAction.sa_flags & SA_SIGINFO) != 0) {
    previousAction.sa_sigaction(signal, info, context);
  } else if (previousAction.sa_handler != SIG_DFL && previousAction.sa_handler != SIG_IGN) {
    previousAction.sa_handler(signal);
  } else {
    ::sigaction(SIGBUS, &previousAction, nullptr);
  }
}

void InstallHandler() {
  pageSize = std::uintptr_t(::sysconf(_SC_PAGESIZE));
  ::sigaction(SIGBUS, nullptr, &previousAction);
  struct sigaction action {};
  action.sa_sigaction = OnBusError;
  action.sa_flags = SA_SIGINFO | SA_ONSTACK;
  sigemptyset(&action.sa_mask);
  ::sigaction(SIGBUS, &action, nullptr);
}

}  // namespace

bool GuardMappedWindow(const void* begin, std::size_t length, std::atomic<bool>* lost) {
  static std::once_flag installed;
  std::call_once(installed, InstallHandler);
  const auto address = reinterpret_cast<std::uintptr_t>(begin);
  for (Slot& slot : slots) {
    bool free = false;
    if (!slot.taken.compare_exchange_strong(free, true)) continue;
    slot.version.fetch_add(1);
    slot.begin.store(address);
    slot.end.store(address + length);
    slot.lost.store(lost);
    slot.version.fetch_add(1);
    return true;
  }
  return false;
}

void ReleaseMappedWindow(const void* begin) {
  const auto address = reinterpret_cast<std::uintptr_t>(begin);
  for (Slot& slot : slots) {
    if (!slot.taken.load() || slot.begin.load() != address) continue;
    slot.version.fetch_add(1);
    slot.begin.store(0);
    slot.end.store(0);
    slot.lost.store(nullptr);
    slot.version.fetch_add(1);
    slot.taken.store(false);
    return;
  }
}

}  // namespace talvek::platform
