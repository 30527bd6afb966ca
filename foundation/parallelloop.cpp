#include "foundation/parallelloop.h"

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

#include "foundation/cpuquota.h"

namespace {

// One loop under way. Its indexes go one at a time to whichever thread asks next: the caller and any workers
// that join it.
class Loop {
public:
  Loop(std::size_t count, const std::function<void(std::size_t)>& body) : count(count), body(body) {}

  // Runs indexes until none is left to hand out.
  void work() {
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
      ended.fetch_add(1, std::memory_order_acq_rel);
    }
  }

  std::size_t size() const { return count; }
  bool open() const { return next.load(std::memory_order_relaxed) < count; }
  bool done() const { return ended.load(std::memory_order_acquire) == count && helpers.load() == 0; }
  void rethrow() const {
    if (failure) std::rethrow_exception(failure);
  }

  std::atomic<unsigned> helpers{0};  // threads that joined work(); the loop must outlive them
  std::uint64_t begun = 0;           // its place, from 1, in the order the pool saw loops begin

private:
  const std::size_t count;
  const std::function<void(std::size_t)>& body;
  std::atomic<std::size_t> next{0};
  std::atomic<std::size_t> ended{0};
  std::mutex failureLock;
  std::size_t failedAt = SIZE_MAX;
  std::exception_ptr failure;
};

// Threads made once and kept: a loop costs a wake-up, not a thread start, so even short loops pay. Loops may
// run inside loops and come from several callers at once: idle workers join the newest loop that has indexes
// left, since its caller is waiting on it, and every caller works on its own loop, so each loop ends. A caller
// whose loop has no indexes left but some still running helps with loops begun after its own (most often those
// its running indexes began), so it does not idle while they wait: every wait is for a newer loop, so none
// waits for ever.
class Pool {
public:
  static Pool& instance() {
    static Pool pool;
    return pool;
  }

  void run(Loop& loop) {
    {
      const std::lock_guard<std::mutex> hold(lock);
      loops.push_back(&loop);
      loop.begun = generation.fetch_add(1, std::memory_order_release) + 1;
    }
    // As many workers as the loop has indexes for the caller to share: more would wake only to find none.
    const std::size_t wanted = std::min<std::size_t>(loop.size() - 1, workers.size());
    for (std::size_t k = 0; k < wanted; ++k) wake.notify_one();
    finished.notify_all();
    loop.work();
    {
      const std::lock_guard<std::mutex> hold(lock);
      loops.erase(std::find(loops.begin(), loops.end(), &loop));
    }
    std::uint64_t seen = 0;
    while (!loop.done()) {
      if (helpWithNewest(seen, loop.begun)) continue;
      auto ready = [&] { return loop.done() || generation.load(std::memory_order_acquire) != seen; };
      if (!spinUntil(ready)) {
        std::unique_lock<std::mutex> hold(lock);
        finished.wait(hold, ready);
      }
    }
  }

  Pool(const Pool&) = delete;
  Pool& operator=(const Pool&) = delete;

private:
  Pool() {
    const unsigned helpers = ParallelLoop::threads() - 1;
    try {
      workers.reserve(helpers);
      for (unsigned t = 0; t < helpers; ++t) workers.emplace_back([this] { serve(); });
    } catch (...) {
      // A machine that refuses more threads, or the memory to start one, still gets the work done by those it
      // gave, down to the caller alone.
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

  // Loops often follow one another closely: a thread looks for what it waits for a short while before it
  // sleeps, since waking a sleeping thread costs about as much as a small loop; no longer, so that a wait costs
  // no core. It yields while it looks, so that on a busy machine the threads with work run first.
  template <class Ready>
  static bool spinUntil(Ready ready) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(100);
    while (!ready()) {
      if (std::chrono::steady_clock::now() >= until) return ready();
      std::this_thread::yield();
    }
    return true;
  }

  // Works on the newest loop with indexes left that was begun after `after` loops; false when there is none.
  // `seen` is the generation looked at.
  bool helpWithNewest(std::uint64_t& seen, std::uint64_t after) {
    Loop* loop = join(seen, after);
    if (!loop) return false;
    loop->work();
    leave(*loop);
    return true;
  }

  Loop* join(std::uint64_t& seen, std::uint64_t after) {
    const std::lock_guard<std::mutex> hold(lock);
    seen = generation.load(std::memory_order_acquire);
    for (auto loop = loops.rbegin(); loop != loops.rend() && (*loop)->begun > after; ++loop)
      if ((*loop)->open()) {
        (*loop)->helpers.fetch_add(1);
        return *loop;
      }
    return nullptr;
  }

  void leave(Loop& loop) {
    {
      const std::lock_guard<std::mutex> hold(lock);
      loop.helpers.fetch_sub(1);  // from here on the caller may end the loop
    }
    finished.notify_all();
  }

  void serve() {
    std::uint64_t seen = 0;
    for (;;) {
      if (helpWithNewest(seen, 0)) continue;
      auto fresh = [&] { return generation.load(std::memory_order_acquire) != seen; };
      if (!spinUntil(fresh)) {
        std::unique_lock<std::mutex> hold(lock);
        wake.wait(hold, [&] { return stopping || fresh(); });
        if (stopping) return;
      }
    }
  }

  std::mutex lock;
  std::condition_variable wake, finished;
  std::vector<std::thread> workers;
  std::vector<Loop*> loops;  // the loops under way, oldest first
  std::atomic<std::uint64_t> generation{0};
  bool stopping = false;
};

std::atomic<int> serialScopes{0};

}  // namespace

// The cores this process may run on (a container or taskset may give it fewer than the machine has), and no
// more than its CPU quota lets it use at once; past some threads the memory that callers keep per thread grows
// faster than the time falls.
unsigned ParallelLoop::threads() {
  if (serialScopes.load(std::memory_order_relaxed) > 0) return 1;
  static const unsigned count = [] {
    unsigned cores = std::thread::hardware_concurrency();
    cpu_set_t allowed;
    if (sched_getaffinity(0, sizeof allowed, &allowed) == 0) cores = static_cast<unsigned>(CPU_COUNT(&allowed));
    if (const unsigned quota = CpuQuota::cpus(); quota > 0) cores = std::min(cores, quota);
    return std::clamp(cores, 1u, 16u);
  }();
  return count;
}

void ParallelLoop::run(std::size_t count, const std::function<void(std::size_t)>& body) {
  if (count == 0) return;
  Loop loop(count, body);
  if (count == 1 || serialScopes.load(std::memory_order_relaxed) > 0)
    loop.work();
  else
    Pool::instance().run(loop);
  loop.rethrow();
}

ParallelLoop::Serial::Serial() { serialScopes.fetch_add(1); }
ParallelLoop::Serial::~Serial() { serialScopes.fetch_sub(1); }
