// joincandidate.cpp
#include "geometry/joincandidate.h"

template <class T>
bool JoinCandidate<T>::joinable() const {
  // Zero, negative and NaN separations all fail this test.
  return separation > 0;
}

template <class T>
bool JoinCandidate<T>::joinsBefore(const JoinCandidate& other) const {
  if (separation != other.separation) return separation > other.separation;
  // Ties fall to position order, so two distinct pairs never compare equal.
  return first != other.first ? first < other.first : second < other.second;
}

template struct JoinCandidate<float>;
template struct JoinCandidate<double>;
template struct JoinCandidate<long double>;
