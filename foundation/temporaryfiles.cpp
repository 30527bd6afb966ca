#include "foundation/temporaryfiles.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>

namespace {

// Saves run one after another, so a few slots are plenty; a name that finds none is only left on a signal.
constexpr int slotCount = 64;

enum SlotState : int { Free, Filling, Named };

struct Slot {
  std::atomic<int> state{Free};
  char name[PATH_MAX];
};

Slot slots[slotCount];

static_assert(std::atomic<int>::is_always_lock_free, "a signal handler reads the slot states");

// The handler stays in place until the names are removed: a second signal meanwhile (as `timeout` sends one to
// the process, then one to its group) waits if it comes to this thread, or runs this handler on another one,
// where the default action would end the process at once and leave names behind.
void removeAndEnd(int signal) {
  const int saved = errno;
  for (Slot& slot : slots)
    if (slot.state.load(std::memory_order_acquire) == Named) ::unlink(slot.name);
  // Blocked here until this handler returns, the signal then ends the process with its usual status.
  struct sigaction fallback = {};
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  ::sigaction(signal, &fallback, nullptr);
  ::raise(signal);
  errno = saved;
}

}  // namespace

int TemporaryFiles::add(const std::string& name) {
  if (name.size() >= PATH_MAX) return -1;
  for (int k = 0; k < slotCount; ++k) {
    int free = Free;
    if (!slots[k].state.compare_exchange_strong(free, Filling, std::memory_order_acquire)) continue;
    std::memcpy(slots[k].name, name.c_str(), name.size() + 1);
    slots[k].state.store(Named, std::memory_order_release);
    return k;
  }
  return -1;
}

void TemporaryFiles::remove(int slot) {
  if (slot >= 0 && slot < slotCount) slots[slot].state.store(Free, std::memory_order_release);
}

void TemporaryFiles::removeOnSignals() {
  for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
    struct sigaction current;
    if (::sigaction(signal, nullptr, &current) != 0 || current.sa_handler == SIG_IGN) continue;
    struct sigaction action = {};
    action.sa_handler = removeAndEnd;
    // The others wait until this one has removed the files.
    sigemptyset(&action.sa_mask);
    for (const int other : {SIGTERM, SIGINT, SIGHUP}) sigaddset(&action.sa_mask, other);
    ::sigaction(signal, &action, nullptr);
  }
}
