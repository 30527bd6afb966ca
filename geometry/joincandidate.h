// joincandidate.h
#pragma once

// A pair of a branching's members and the separation of their interpolated contours, as the join search weighs
// it. Provided for float, double and long double.
template <class T>
struct JoinCandidate {
  T separation;
  unsigned int first, second;  // the members' positions in the group, first < second

  // Only a pair whose separation lies above zero is ever joined.
  bool joinable() const;
  // The order in which a branching joins its pairs, one pass after another among the members not yet joined: the
  // greater separation first, of equal ones the earlier pair (by first, then second position).
  bool joinsBefore(const JoinCandidate& other) const;
};
