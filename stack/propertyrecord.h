#pragma once
#include <cstddef>
#include <optional>
#include <string>

// The attribute-by-attribute operations that both property records share. Each works on the optional
// values of one attribute of several records; the records call them for every attribute in turn.
namespace PropertyRecord {

struct Clear {
  template <class T>
  void operator()(std::optional<T>& value) const { value.reset(); }
};

// Every attribute that the source defines overwrites the target's.
struct Update {
  template <class T>
  void operator()(std::optional<T>& target, const std::optional<T>& source) const {
    if (source) target = source;
  }
};

// Defined when both define equal values.
struct Intersect {
  template <class T>
  void operator()(std::optional<T>& result, const std::optional<T>& a, const std::optional<T>& b) const {
    if (a && b && *a == *b) result = a;
  }
};

// Defined when a defines it and b leaves it undefined or holds another value.
struct Subtract {
  template <class T>
  void operator()(std::optional<T>& result, const std::optional<T>& a, const std::optional<T>& b) const {
    if (a && !(b && *b == *a)) result = a;
  }
};

// Both undefined, or both defined with equal values.
struct Equal {
  bool result = true;
  template <class T>
  void operator()(const std::optional<T>& a, const std::optional<T>& b) {
    if (a.has_value() != b.has_value() || (a && !(*a == *b))) result = false;
  }
};

template <std::size_t N>
std::string nameOf(const char* const (&names)[N], int value) {
  if (value < 0 || value >= static_cast<int>(N)) return "Unknown";
  return names[value];
}

// The value whose name equals the text exactly, or N (one past the last) when none does.
template <std::size_t N>
int valueOf(const char* const (&names)[N], const std::string& text) {
  for (std::size_t i = 0; i < N; ++i) {
    if (text == names[i]) return static_cast<int>(i);
  }
  return static_cast<int>(N);
}

}  // namespace PropertyRecord
