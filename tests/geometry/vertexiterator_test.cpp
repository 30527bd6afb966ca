/*
 * Tests for the iterators that walk a shape's vertices and a curve's edges. The walk helper
 * records, at each step, the locator path and the server slot, so one test body can cover both the
 * prefix and the postfix increment. Vertex walks are run over a plain list, a stack of lists with
 * empty levels, and the empty base iterators. Edge walks cover open and closed curves, and then
 * adjacency and equality between edge iterators, including the bad_cast thrown when one is
 * compared with a plain base iterator.
 */
#include <gtest/gtest.h>

#include <typeinfo>
#include <vector>

#include "geometry/constvertexiterator.h"
#include "geometry/curve.h"
#include "geometry/edge.h"
#include "geometry/vertexiterator.h"
#include "geometry/vertexstack.h"
#include "shapetesting.h"

using shapetesting::vec;

namespace {

// One recorded position of a walk. The locator is copied out of the library's Vector into a
// std::vector so that gtest can compare and print it.
struct Step {
  std::vector<unsigned int> locator;
  int slot;
};

// Every step of a walk with the prefix or the postfix increment.
template <class T>
std::vector<Step> walk(const Shape<T>& shape, bool prefix) {
  std::vector<Step> steps;
  ConstVertexIterator<T> it(shape);
  // The walk ends when current() returns null. Both branches of a conditional must have the same
  // type, so the void cast on the prefix side means the postfix operator's result is void.
  for (; it.current(); prefix ? (void)++it : it++) {
    const Vector<unsigned int>& loc = it.locator();
    // The locator is copied element by element through data() and getSize().
    steps.push_back({std::vector<unsigned int>(loc.data(), loc.data() + loc.getSize()), it.currentServerIndex()});
  }
  return steps;
}

}  // namespace

TEST(VertexIterator, WalkOfAListVisitsRepeatedSlots) {
  // The server starts with six slots. The list is then cut to three positions that point at slots
  // 5, 2 and 5, so one slot is visited twice.
  Vertices<float> v(1, 6, 0, 0);
  v.setSize(3, false);
  v.setIndex(0, 5);
  v.setIndex(1, 2);
  v.setIndex(2, 5);
  for (bool prefix : {false, true}) {
    const std::vector<Step> steps = walk<float>(v, prefix);
    ASSERT_EQ(steps.size(), 3u);
    // A plain list's locator has one level: the position in the list, 0, 1, 2, whatever slot that
    // position points at.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(steps[i].locator, std::vector<unsigned int>{unsigned(i)});
    EXPECT_EQ(steps[0].slot, 5);
    EXPECT_EQ(steps[1].slot, 2);
    EXPECT_EQ(steps[2].slot, 5);
  }
}

// Past the end, current() is null and the slot is -1, and another increment stays there. After
// rewind, a vertex appended during the walk is reached by the next increment.
TEST(VertexIterator, EndRewindAndAppendDuringWalk) {
  Vertices<float> v(1, 1, 0, 0);
  VertexIterator<float> it(v);
  it++;
  EXPECT_EQ(it.current(), nullptr);
  EXPECT_EQ(it.currentServerIndex(), -1);
  it++;
  EXPECT_EQ(it.current(), nullptr);
  it.rewind();
  EXPECT_EQ(it.current(), &v[0]);
  v.append(vec<float>({3}));
  it++;
  ASSERT_NE(it.current(), nullptr);
  EXPECT_EQ((*it.current())[0], 3);
}

TEST(VertexIterator, ConstCopiesWalkIndependently) {
  Vertices<float> v(1, 3, 0, 0);
  ConstVertexIterator<float> a(v);
  a++;
  // Copying an iterator mid-walk gives an independent position: advancing b leaves a on slot 1.
  ConstVertexIterator<float> b(a);
  b++;
  EXPECT_EQ(a.current(), &v[1]);
  EXPECT_EQ(b.current(), &v[2]);
  // Assigning through a reference to itself is a self-assignment, and it must leave the position
  // unchanged.
  ConstVertexIterator<float>& same = a;
  a = same;
  EXPECT_EQ(a.current(), &v[1]);
  a = b;
  EXPECT_EQ(a.current(), &v[2]);
}

TEST(VertexIterator, BaseIteratorsAreEmptyWalks) {
  Edge<float> e(2);
  // The qualified call reaches the base Shape iterators rather than Edge's own. Those are empty
  // walks: null current, empty locator, slot -1, and increment and rewind do nothing. The caller
  // owns the returned pointers and deletes them.
  ConcreteVertexIterator<float>* base = e.Shape<float>::vertexIterator();
  EXPECT_EQ(base->current(), nullptr);
  EXPECT_EQ(base->locator().getSize(), 0);
  EXPECT_EQ(base->currentServerIndex(), -1);
  (*base)++;
  base->rewind();
  EXPECT_EQ(base->current(), nullptr);
  delete base;
  ConcreteEdgeIterator<float>* edges = e.Shape<float>::edgeIterator();
  EXPECT_EQ(edges->current(), nullptr);
  delete edges;
}

TEST(VertexIterator, StackWalkSkipsEmptyLevels) {
  VertexStack<float> s;
  // Three levels of sizes 2, 0 and 1. Each locator is (level, position), so the walk jumps from
  // {0,1} straight to {2,0} over the empty level.
  s.append(Vertices<float>(1, 2, 0, 0));
  s.append(Vertices<float>(1, 0, 0, 0));
  s.append(Vertices<float>(1, 1, 0, 0));
  for (bool prefix : {false, true}) {
    const std::vector<Step> steps = walk<float>(s, prefix);
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_EQ(steps[0].locator, (std::vector<unsigned int>{0, 0}));
    EXPECT_EQ(steps[1].locator, (std::vector<unsigned int>{0, 1}));
    EXPECT_EQ(steps[2].locator, (std::vector<unsigned int>{2, 0}));
  }
  VertexStack<float> leadingEmpty;
  leadingEmpty.append(Vertices<float>(1, 0, 0, 0));
  leadingEmpty.append(Vertices<float>(1, 1, 0, 0));
  EXPECT_EQ(walk<float>(leadingEmpty, false)[0].locator, (std::vector<unsigned int>{1, 0}));
  // A leading empty level is skipped too, and an empty stack gives no steps at all.
  EXPECT_TRUE(walk<float>(VertexStack<float>(), false).empty());
}

TEST(VertexIterator, StackCloneMidWalkAndAfterEnd) {
  // One coordinate, two levels of two vertices each. After two increments, a is at {1,0}.
  VertexStack<float> s(1, 2, 2, 0, 0);
  ConstVertexIterator<float> a(s);
  a++;
  a++;
  ConstVertexIterator<float> b(a);
  b++;
  EXPECT_EQ(a.locator()[0], 1u);
  EXPECT_EQ(a.locator()[1], 0u);
  EXPECT_EQ(b.locator()[1], 1u);
  b++;
  // A copy of an iterator that has passed the end has also ended, and rewind brings it back to the
  // first vertex of level 0.
  ConstVertexIterator<float> c(b);
  EXPECT_EQ(c.current(), nullptr);
  c.rewind();
  EXPECT_EQ(c.current(), &s[0][0]);
}

TEST(EdgeIterator, EdgesOfOpenAndClosedCurves) {
  // A closed curve of n vertices has the closing edge {n-1, 0} and an open one does not. A single
  // closed vertex has no edges, and two closed vertices give {0,1} and then {1,0}.
  const struct { int n; bool open; std::vector<std::pair<int, int>> edges; } cases[] = {
      {4, false, {{0, 1}, {1, 2}, {2, 3}, {3, 0}}},
      {4, true, {{0, 1}, {1, 2}, {2, 3}}},
      {1, false, {}},
      {2, false, {{0, 1}, {1, 0}}}};
  for (auto& c : cases) {
    Curve<float> curve(2, c.n, 0, 0, c.open);
    std::vector<std::pair<int, int>> seen;
    ConcreteEdgeIterator<float>* it = curve.edgeIterator();
    for (; it->current(); (*it)++) seen.push_back({it->current()->getIndex(0), it->current()->getIndex(1)});
    delete it;
    EXPECT_EQ(seen, c.edges) << c.n << (c.open ? " open" : " closed");
  }
}

TEST(EdgeIterator, AdjacencyIncludesTheClosingEdge) {
  // A closed square. After three increments, last is the closing edge {3,0}, which is previous to
  // first.
  Curve<float> curve(2, 4, 0, 0, false);
  typename Curve<float>::__ConcreteEdgeIterator first(curve), last(curve), second(curve);
  second++;
  for (int i = 0; i < 3; ++i) last++;
  EXPECT_TRUE(first.isPrevious(second));
  EXPECT_TRUE(second.isNext(first));
  EXPECT_TRUE(last.isPrevious(first));
  EXPECT_TRUE(first.isAdjacent(last));
  // An edge is not adjacent to itself.
  EXPECT_FALSE(first.isAdjacent(first));
  EXPECT_TRUE(first != second);
  second.rewind();
  EXPECT_TRUE(first == second);
  // Comparing through a base reference still works when the object is a curve edge iterator. A
  // default base iterator has the wrong dynamic type, so the comparison throws bad_cast.
  const ConcreteEdgeIterator<float>& base = second;
  EXPECT_TRUE(first == base);
  ConcreteEdgeIterator<float> other;
  EXPECT_THROW((void)(first == other), std::bad_cast);
  // Reopening the curve removes the closing edge, so the same iterators are no longer adjacent.
  curve.setOpen(true);
  EXPECT_FALSE(last.isPrevious(first));
}
