#pragma once
// Small helpers shared by the vector tests.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "foundation/exception.h"
#include "linalg/tovelvector.h"

template <class T>
Vector<T> vec(std::initializer_list<T> values) {
  return Vector<T>(std::vector<T>(values));
}

template <class T>
std::vector<T> elementsOf(const Vector<T>& v) {
  return std::vector<T>(v.data(), v.data() + v.getSize());
}

// Runs f and checks that it throws an error of kind E with the given location and message.
template <class E, class F>
void expectError(F f, const std::string& where, const std::string& what) {
  try {
    f();
    ADD_FAILURE() << "expected an error at " << where;
  } catch (const E& error) {
    EXPECT_EQ(error.getWhere(), where);
    EXPECT_EQ(error.getWhat(), what);
  }
}
