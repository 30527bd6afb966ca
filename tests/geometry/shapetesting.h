#pragma once
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "geometry/curve.h"
#include "geometry/vertices.h"
#include "linalg/tovelsquarematrix.h"

// Small builders and checks shared by the shape tests.
namespace shapetesting {

template <class T>
Vector<T> vec(std::initializer_list<T> values) {
  Vector<T> v(static_cast<unsigned int>(values.size()));
  int i = 0;
  for (T x : values) v[i++] = x;
  return v;
}

// A square matrix given by its rows.
template <class T>
SquareMatrix<T> matrix(std::initializer_list<std::initializer_list<T>> rows) {
  SquareMatrix<T> m(static_cast<unsigned int>(rows.size()));
  int i = 0;
  for (auto& row : rows) m.setRow(i++, vec<T>(row));
  return m;
}

// Element-wise closeness of two matrices or vectors of the same size.
template <class T>
void expectNear(const Matrix<T>& a, const Matrix<T>& b, double tolerance) {
  ASSERT_EQ(a.getSize1(), b.getSize1());
  ASSERT_EQ(a.getSize2(), b.getSize2());
  for (int i = 0; i < a.getSize1(); ++i)
    for (int j = 0; j < a.getSize2(); ++j) EXPECT_NEAR(a(i, j), b(i, j), tolerance) << i << "," << j;
}

template <class T>
void expectNear(const Vector<T>& a, const Vector<T>& b, double tolerance) {
  expectNear<T>(Matrix<T>(a, true), Matrix<T>(b, true), tolerance);
}

// A shape of class S on its own server holding the given points, in order.
template <class S, class T>
S withPoints(int space, std::initializer_list<std::initializer_list<T>> points) {
  S shape(space, static_cast<int>(points.size()), 0, 0);
  int p = 0;
  for (auto& point : points) shape[p++] = vec<T>(point);
  return shape;
}

template <class T>
Curve<T> curve(bool open, std::initializer_list<std::initializer_list<T>> points) {
  Curve<T> c(2, static_cast<int>(points.size()), 0, 0, open);
  int p = 0;
  for (auto& point : points) c[p++] = vec<T>(point);
  c.setOpen(open);
  return c;
}

template <class T>
std::vector<int> indexes(const Vertices<T>& v) {
  std::vector<int> result;
  for (int p = 0; p < v.getNumVertices(); ++p) result.push_back(v.getIndex(p));
  return result;
}

// Runs f and checks that it throws E with the given location and message.
template <class E, class F>
void expectError(F f, const std::string& where, const std::string& what) {
  try {
    f();
    ADD_FAILURE() << "no error thrown, expected: " << what;
  } catch (const E& e) {
    EXPECT_EQ(e.getWhere(), where);
    EXPECT_EQ(e.getWhat(), what);
  }
}

}  // namespace shapetesting
