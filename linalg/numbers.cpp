/*
 * Implements clearing of the seven optional statistics and a float-only printer that writes one
 * labelled line per value, in the order count, minimum, median, maximum, sum, mean, stddev. The
 * class is instantiated for ten element types, from bool to long double.
 */
#include "linalg/numbers.h"

#include <ostream>

template <class T>
void Numbers<T>::clear() {
  // Every value becomes absent again, so no getter may be called until its setter has run.
  count.reset();
  minimum.reset();
  maximum.reset();
  median.reset();
  sum.reset();
  mean.reset();
  stddev.reset();
}

namespace {

// One labelled line; an absent value leaves the label alone on its line.
template <class V>
void printLine(std::ostream& out, const char* label, const std::optional<V>& value) {
  out << label;
  // Only a present value is dereferenced.
  if (value) out << *value;
  out << std::endl;
}

}  // namespace

std::ostream& operator<<(std::ostream& out, const Numbers<float>& numbers) {
  printLine(out, "Count:   ", numbers.count);
  printLine(out, "Minimum: ", numbers.minimum);
  printLine(out, "Median:  ", numbers.median);
  printLine(out, "Maximum: ", numbers.maximum);
  printLine(out, "Sum:     ", numbers.sum);
  printLine(out, "Mean:    ", numbers.mean);
  printLine(out, "StdDev:  ", numbers.stddev);
  return out;
}

template class Numbers<bool>;
template class Numbers<char>;
template class Numbers<unsigned char>;
template class Numbers<short>;
template class Numbers<unsigned short>;
template class Numbers<int>;
template class Numbers<unsigned int>;
template class Numbers<float>;
template class Numbers<double>;
template class Numbers<long double>;
