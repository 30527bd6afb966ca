// joinsearch.h
#pragma once
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "geometry/interpolationside.h"
#include "geometry/joincandidate.h"
#include "geometry/planebox.h"
#include "geometry/singlemeasures.h"

template <class T> class Curve;

// The pair of a branching's members to join next, in the join order of JoinCandidate among the members not yet
// joined.
//
// A separation is where the two interpolated contours stop crossing, and they cannot cross where their boxes
// are apart. The box of an interpolated contour at a parameter follows from the boxes of the single contour and
// the member, so a pair is searched only once a threshold falls to what its boxes allow; the threshold falls
// (at least doubling its distance from 1) only while no pair searched so far reaches it. Members with the same
// coordinates give the same separations, so each search is done once per pair of contents, and no search is
// ever repeated: a pair's inputs never change during the branching. Provided for float, double and long double.
template <class T>
class JoinSearch {
public:
  typedef std::vector<const Curve<T>*> ContourList;

  // The members before position originalCount are the ones given to the branching. The single contour and the
  // group are kept by reference; the group grows by the joined contours.
  JoinSearch(const Curve<T>& single, const ContourList& group, T precision, unsigned int originalCount);

  // Takes in group member `position` (members come in position order) and searches its pairs with the
  // members not yet joined that the current threshold lets through.
  void admit(unsigned int position);

  void markUsed(unsigned int position);
  bool isUsed(unsigned int position) const { return used[position]; }

  // The best pair and its two interpolated contours; false when no pair separates.
  bool best(unsigned int& a, unsigned int& b, Curve<T>& first, Curve<T>& second);

private:
  typedef std::vector<std::pair<unsigned int, unsigned int>> Pairs;

  // Heap order: the pair joined first on top.
  static bool joinsLater(const JoinCandidate<T>& x, const JoinCandidate<T>& y) { return y.joinsBefore(x); }

  static bool sameContent(const Curve<T>& x, const Curve<T>& y);
  unsigned int contentClass(unsigned int position);
  std::uint64_t key(unsigned int p, unsigned int q) const {
    return static_cast<std::uint64_t>(classes[p]) << 32 | classes[q];
  }
  T separationOf(unsigned int p, unsigned int q) const { return searched.find(key(p, q))->second; }

  // Searches the pairs whose contents were not searched before, side by side on the machine's cores, and puts
  // the pairs that separate on the heap. A failure comes out as the first failing pair in order would have
  // raised it, searched alone: its first member's side, then its second's, then its search.
  void score(const Pairs& pairs);
  // The sides the pairs need that are not made yet; one that fails keeps its failure for the pairs that need it.
  void makeSides(const Pairs& pairs);
  const InterpolationSide<T>& side(unsigned int position) const;

  // Whether the pair's separation can reach the threshold: the search ends within one precision step above the
  // last parameter at which the contours crossed, so they must be able to cross at some parameter from just below
  // the threshold up to just above 1. A first member at the single contour's height gives no separation at all.
  bool reachable(unsigned int p, unsigned int q, T threshold) const;
  // The parameters from just below the threshold to just above 1; false when there are none.
  bool parameters(T threshold, T& t0, T& t1) const;
  // Rounding of the interpolated coordinates, generously.
  static T margin(T scale, T c3);

  // Searches every pair not yet joined that the lower threshold lets through and the current one did not.
  void lowerThreshold(T next);
  // How many members (those given to the branching, when they lie at one height with finite boxes) have their
  // pairs found by a sweep over the boxes their interpolations can take; the others' pairs are tried in turn.
  unsigned int sweepable() const;
  template <class Consider>
  void sweepOriginals(unsigned int n, T next, Consider consider);

  const Curve<T>& single;
  const ContourList& group;
  const T precision;
  const SingleMeasures<T> measures;
  const unsigned int originalCount;
  const T lowest = T(-1);  // every pair is through at this threshold
  T theta = T(2);          // no pair is through yet
  std::vector<PlaneBox<T>> boxes;
  std::vector<T> depths;
  std::vector<unsigned int> classes;
  std::vector<bool> used;
  std::vector<unsigned int> representative;
  std::unordered_map<std::size_t, std::vector<unsigned int>> byHash;
  std::unordered_map<std::uint64_t, T> searched;  // the separation of each pair of contents searched
  std::vector<std::unique_ptr<InterpolationSide<T>>> sides;  // of the members not yet joined, once asked for
  std::vector<std::exception_ptr> sideFailures;
  std::vector<JoinCandidate<T>> heap;
};
