#pragma once
// Small builders and checks shared by the matrix tests, next to those of the vector tests.
#include "foundation/exception.h"
#include "linalg/tovelsquarematrix.h"
#include "tests/linalg/tovelvector_testing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <string>

template <class T>
Matrix<T> mat(std::initializer_list<std::initializer_list<T>> rows) {
  const unsigned int cols = rows.size() == 0 ? 0 : static_cast<unsigned int>(rows.begin()->size());
  Matrix<T> m(static_cast<unsigned int>(rows.size()), cols);
  int i = 0;
  for (auto& row : rows) m[i++] = vec<T>(row);
  return m;
}

template <class T>
SquareMatrix<T> square(std::initializer_list<std::initializer_list<T>> rows) {
  return SquareMatrix<T>(mat<T>(rows));
}

// Runs f and expects an error passed on as a plain Exception (its kind lost) with these texts.
template <class F>
void expectPlainError(F f, const std::string& where, const std::string& what) {
  try {
    f();
    ADD_FAILURE() << "no error, expected: " << what;
  } catch (const Exception& error) {
    EXPECT_EQ(typeid(error), typeid(Exception)) << what;
    EXPECT_EQ(error.getWhere(), where);
    EXPECT_EQ(error.getWhat(), what);
  }
}

template <class T>
void expectNear(const Matrix<T>& a, const Matrix<T>& b, double tolerance) {
  ASSERT_EQ(a.getSize1(), b.getSize1());
  ASSERT_EQ(a.getSize2(), b.getSize2());
  for (int i = 0; i < a.getSize1(); ++i)
    for (int j = 0; j < a.getSize2(); ++j)
      EXPECT_NEAR(static_cast<double>(a(i, j)), static_cast<double>(b(i, j)), tolerance) << "at " << i << "," << j;
}

template <class T>
void expectNear(const Vector<T>& a, const Vector<T>& b, double tolerance) {
  ASSERT_EQ(a.getSize(), b.getSize());
  for (int i = 0; i < a.getSize(); ++i)
    EXPECT_NEAR(static_cast<double>(a[i]), static_cast<double>(b[i]), tolerance) << "at " << i;
}
