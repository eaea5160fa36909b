#include "platform/PendingTemporary.h"

#ifndef _WIN32
#include <limits.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <mutex>
#endif

namespace talvek::platform {

#ifdef _WIN32

// Console programs end on Ctrl+C without a chance to clean up; the window gets no such signal.
PendingTemporary::PendingTemporary(const std::filesystem::path&) : slot_(-1) {}
PendingTemporary::~PendingTemporary() = default;

#else

namespace {

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};
constexpr int kSlots = 8;

enum SlotState : int { kFree, kFilling, kReady };

// What the handler reads: fixed storage, since it may allocate nothing.
std::atomic<int> slotStates[kSlots];
char slotPaths[kSlots][PATH_MAX];

std::mutex installing;
int pendingCount = 0;
struct sigaction previous[std::size(kSignals)];
bool installed[std::size(kSignals)];

void RemovePendingAndEnd(int signal) {
  for (int slot = 0; slot < kSlots; ++slot)
    if (slotStates[slot].load() == kReady) ::unlink(slotPaths[slot]);
  struct sigaction standard {};
  standard.sa_handler = SIG_DFL;
  ::sigaction(signal, &standard, nullptr);
  ::raise(signal);
}

void InstallHandlers() {
  struct sigaction ours {};
  ours.sa_handler = RemovePendingAndEnd;
  sigemptyset(&ours.sa_mask);
  for (std::size_t i = 0; i < std::size(kSignals); ++i) {
    ::sigaction(kSignals[i], nullptr, &previous[i]);
    installed[i] = !(previous[i].sa_flags & SA_SIGINFO) && previous[i].sa_handler == SIG_DFL;
    if (installed[i]) ::sigaction(kSignals[i], &ours, nullptr);
  }
}

void RestoreHandlers() {
  for (std::size_t i = 0; i < std::size(kSignals); ++i)
    if (installed[i]) ::sigaction(kSignals[i], &previous[i], nullptr);
}

}  // namespace

PendingTemporary::PendingTemporary(const std::filesystem::path& file) : slot_(-1) {
  {
    const std::lock_guard lock(installing);
    if (pendingCount++ == 0) InstallHandlers();
  }
  const std::string& name = file.native();
  if (name.size() >= PATH_MAX) return;
  for (int slot = 0; slot < kSlots; ++slot) {
    int free = kFree;
    if (!slotStates[slot].compare_exchange_strong(free, kFilling)) continue;
    std::memcpy(slotPaths[slot], name.c_str(), name.size() + 1);
    slotStates[slot].store(kReady);
    slot_ = slot;
    return;
  }
}

PendingTemporary::~PendingTemporary() {
  if (slot_ >= 0) slotStates[slot_].store(kFree);
  const std::lock_guard lock(installing);
  if (--pendingCount == 0) RestoreHandlers();
}

#endif

}  // namespace talvek::platform
