#pragma once
#include <cstddef>

// The text that a stream in its default format gives a number: floating values in general notation with
// six significant digits (a float as its value widened to double), integers in decimal. Written at `at`,
// which must have numberTextWidth bytes of room; returns the end of the text.
constexpr std::size_t numberTextWidth = 32;

template <class T>
char* numberText(char* at, T x);
