#include "tests/foundation/failingallocation.h"

#include <cstdlib>
#include <new>

namespace {

thread_local long allocationsBeforeFailure = -1;

}  // namespace

void failAllocation(long count) { allocationsBeforeFailure = count; }

// Kept in a file of their own, where no caller's allocation is inlined against them.
void* operator new(std::size_t size) {
  if (allocationsBeforeFailure >= 0 && allocationsBeforeFailure-- == 0) throw std::bad_alloc();
  if (void* block = std::malloc(size > 0 ? size : 1)) return block;
  throw std::bad_alloc();
}
void operator delete(void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
