/*
 * Keeps one flag per vertex in a std::vector<bool>; insert and remove shift the flags so they stay
 * in step with vertex edits.
 */
#include "stack/modelitemselection.h"

#include <algorithm>

void ModelItemSelection::reset(int n) {
  // A negative n keeps the current size; in either case every flag ends cleared.
  if (n >= 0) flags.resize(static_cast<std::size_t>(n));
  set(false);
}

void ModelItemSelection::set(bool value) { std::fill(flags.begin(), flags.end(), value); }

void ModelItemSelection::set(bool value, int i, bool exclusive) {
  // With exclusive set, all other flags are cleared first, so a true value leaves i as the only
  // selected vertex.
  if (exclusive) set(false);
  flags[static_cast<std::size_t>(i)] = value;
}

void ModelItemSelection::invert() { flags.flip(); }

bool ModelItemSelection::isEmpty() const { return std::none_of(flags.begin(), flags.end(), [](bool f) { return f; }); }

bool ModelItemSelection::isComplete() const { return std::all_of(flags.begin(), flags.end(), [](bool f) { return f; }); }

// Counts the selected flags, not all of them.
int ModelItemSelection::getSize() const { return static_cast<int>(std::count(flags.begin(), flags.end(), true)); }

void ModelItemSelection::insert(int i, bool value) { flags.insert(flags.begin() + i, value); }

void ModelItemSelection::remove(int i) { flags.erase(flags.begin() + i); }

// last is inclusive: remove(2, 4) erases flags 2, 3 and 4.
void ModelItemSelection::remove(int first, int last) { flags.erase(flags.begin() + first, flags.begin() + last + 1); }
