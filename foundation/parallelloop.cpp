#include "foundation/parallelloop.h"

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace {

// Threads made once and kept: a loop costs a wake-up, not a thread start, so even short loops pay.
class Pool {
public:
  static Pool& instance() {
    static Pool pool;
    return pool;
  }

  // Runs work on every worker and on the caller, and returns when all have ended. False, without running
  // anything, when the pool is already at work (a loop inside a loop, or two callers at once).
  bool run(const std::function<void()>& work) {
    bool idle = false;
    if (!busy.compare_exchange_strong(idle, true)) return false;
    job = &work;
    pending.store(workers.size(), std::memory_order_relaxed);
    {
      const std::lock_guard<std::mutex> hold(lock);
      generation.fetch_add(1, std::memory_order_release);
    }
    wake.notify_all();
    work();
    if (!spinUntil([&] { return pending.load(std::memory_order_acquire) == 0; })) {
      std::unique_lock<std::mutex> hold(lock);
      finished.wait(hold, [&] { return pending.load(std::memory_order_acquire) == 0; });
    }
    job = nullptr;
    busy.store(false);
    return true;
  }

  Pool(const Pool&) = delete;
  Pool& operator=(const Pool&) = delete;

private:
  Pool() {
    const unsigned helpers = ParallelLoop::threads() - 1;
    workers.reserve(helpers);
    try {
      for (unsigned t = 0; t < helpers; ++t) workers.emplace_back([this] { serve(); });
    } catch (const std::system_error&) {
      // A machine that refuses more threads still gets the work done by those it gave.
    }
  }

  ~Pool() {
    {
      const std::lock_guard<std::mutex> hold(lock);
      stopping = true;
    }
    wake.notify_all();
    for (std::thread& t : workers) t.join();
  }

  // Loops often follow one another closely: a worker looks for the next one for a short while before it
  // sleeps, since a wake-up costs about as much as a small loop.
  template <class Ready>
  static bool spinUntil(Ready ready) {
    for (int k = 0; k < 2000; ++k) {
      if (ready()) return true;
      std::this_thread::yield();
    }
    return ready();
  }

  void serve() {
    std::uint64_t seen = 0;
    for (;;) {
      auto fresh = [&] { return generation.load(std::memory_order_acquire) != seen; };
      if (!spinUntil(fresh)) {
        std::unique_lock<std::mutex> hold(lock);
        wake.wait(hold, [&] { return stopping || fresh(); });
        if (stopping) return;
      }
      seen = generation.load(std::memory_order_acquire);
      (*job)();
      if (pending.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        const std::lock_guard<std::mutex> hold(lock);
        finished.notify_one();
      }
    }
  }

  std::atomic<bool> busy{false};
  std::mutex lock;
  std::condition_variable wake, finished;
  std::vector<std::thread> workers;
  const std::function<void()>* job = nullptr;
  std::atomic<std::size_t> pending{0};
  std::atomic<std::uint64_t> generation{0};
  bool stopping = false;
};

}  // namespace

// The cores this process may run on (a container or taskset may give it fewer than the machine has); past
// some threads the memory that callers keep per thread grows faster than the time falls.
unsigned ParallelLoop::threads() {
  static const unsigned count = [] {
    unsigned cores = std::thread::hardware_concurrency();
    cpu_set_t allowed;
    if (sched_getaffinity(0, sizeof allowed, &allowed) == 0) cores = static_cast<unsigned>(CPU_COUNT(&allowed));
    return std::clamp(cores, 1u, 16u);
  }();
  return count;
}

void ParallelLoop::run(std::size_t count, const std::function<void(std::size_t)>& body) {
  if (count == 0) return;
  std::atomic<std::size_t> next{0};
  std::mutex failureLock;
  std::size_t failedAt = count;
  std::exception_ptr failure;
  const std::function<void()> work = [&] {
    for (std::size_t k; (k = next.fetch_add(1, std::memory_order_relaxed)) < count;) {
      try {
        body(k);
      } catch (...) {
        const std::lock_guard<std::mutex> hold(failureLock);
        if (k < failedAt) {
          failedAt = k;
          failure = std::current_exception();
        }
      }
    }
  };
  if (count == 1 || !Pool::instance().run(work)) work();
  if (failure) std::rethrow_exception(failure);
}
