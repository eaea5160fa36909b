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
InterruptNotice::InterruptNotice(std::string_view) : slot_(-1) {}
InterruptNotice::~InterruptNotice() = default;

#else

namespace {

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};
constexpr int kSlots = 8;

enum SlotState : int { kFree, kFilling, kFileToRemove, kNoticeToWrite };

// What the handler reads: fixed storage, since it may allocate nothing. A slot holds a file's
// name or a notice's text.
std::atomic<int> slotStates[kSlots];
char slotTexts[kSlots][PATH_MAX];

std::mutex installing;
int pendingCount = 0;
struct sigaction previous[std::size(kSignals)];
bool installed[std::size(kSignals)];

void RemovePendingAndEnd(int signal) {
  for (int slot = 0; slot < kSlots; ++slot) {
    const int state = slotStates[slot].load();
    if (state == kFileToRemove) ::unlink(slotTexts[slot]);
    if (state == kNoticeToWrite) {
      const ssize_t written = ::write(STDERR_FILENO, slotTexts[slot], std::strlen(slotTexts[slot]));
      static_cast<void>(written);  // nothing more can be done about standard error here
    }
  }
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

// A slot for `text` in the state `state`, the handlers installed for it; -1 when none is free
// or the text too long (the signals then do as before).
int TakeSlot(std::string_view text, SlotState state) {
  {
    const std::lock_guard lock(installing);
    if (pendingCount++ == 0) InstallHandlers();
  }
  if (text.size() >= PATH_MAX) return -1;
  for (int slot = 0; slot < kSlots; ++slot) {
    int free = kFree;
    if (!slotStates[slot].compare_exchange_strong(free, kFilling)) continue;
    std::memcpy(slotTexts[slot], text.data(), text.size());
    slotTexts[slot][text.size()] = '\0';
    slotStates[slot].store(state);
    return slot;
  }
  return -1;
}

void GiveBackSlot(int slot) {
  if (slot >= 0) slotStates[slot].store(kFree);
  const std::lock_guard lock(installing);
  if (--pendingCount == 0) RestoreHandlers();
}

}  // namespace

PendingTemporary::PendingTemporary(const std::filesystem::path& file) : slot_(TakeSlot(file.native(), kFileToRemove)) {}
PendingTemporary::~PendingTemporary() { GiveBackSlot(slot_); }

InterruptNotice::InterruptNotice(std::string_view text) : slot_(TakeSlot(text, kNoticeToWrite)) {}
InterruptNotice::~InterruptNotice() { GiveBackSlot(slot_); }

#endif

}  // namespace talvek::platform
