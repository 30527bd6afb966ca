#include "foundation/parallelloop.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

unsigned ParallelLoop::threads() {
  return std::max(1u, std::thread::hardware_concurrency());
}

void ParallelLoop::run(std::size_t count, const std::function<void(std::size_t)>& body) {
  if (count == 0) return;
  const std::size_t helpers = std::min<std::size_t>(threads(), count) - 1;
  std::atomic<std::size_t> next{0};
  std::mutex failureLock;
  std::size_t failedAt = count;
  std::exception_ptr failure;
  auto work = [&] {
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
  std::vector<std::thread> pool;
  pool.reserve(helpers);
  try {
    for (std::size_t t = 0; t < helpers; ++t) pool.emplace_back(work);
  } catch (const std::system_error&) {
    // A machine that refuses more threads still gets the work done by those it gave.
  }
  work();
  for (std::thread& t : pool) t.join();
  if (failure) std::rethrow_exception(failure);
}
