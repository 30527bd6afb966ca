#pragma once
#include <cstddef>
#include <functional>

// Runs independent pieces of work on the machine's cores. Each index is run exactly once, on some thread, in
// no set order; the call returns when all have ended. Work that must come out in order is kept by index and
// put together by the caller, so results never depend on the number of threads. A body may run a loop of its
// own: threads that have nothing else to do help with it.
class ParallelLoop {
public:
  // body(k) for every k < count. If some bodies throw, the exception of the lowest such index is rethrown
  // once all have ended, as a plain loop in index order would have thrown first.
  static void run(std::size_t count, const std::function<void(std::size_t)>& body);
  // The threads a loop may use: the cores this process may run on, within its CPU quota, at least one and at
  // most 16.
  static unsigned threads();

  // For comparisons with the plain order: while one lives, threads() is 1 and every loop runs on its caller's
  // thread, in index order.
  class Serial {
  public:
    Serial();
    ~Serial();
    Serial(const Serial&) = delete;
    Serial& operator=(const Serial&) = delete;
  };
};
