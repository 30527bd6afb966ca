#pragma once
#include <iosfwd>
#include <optional>

// Summary statistics of a set of values; each of the seven values stays absent until it is set. There is
// no presence query: a reader must know which values were set (Vector<T>::numbers sets all but stddev).
template <class T>
class Numbers {
public:
  Numbers() {}

  void clear();

  void setCount(unsigned int value) { count = value; }
  void setMinimum(T value) { minimum = value; }
  void setMaximum(T value) { maximum = value; }
  void setMedian(T value) { median = value; }
  void setSum(T value) { sum = value; }
  void setMean(T value) { mean = value; }
  void setStddev(T value) { stddev = value; }

  // Only for values that are present.
  unsigned int getCount() const { return *count; }
  T getMinimum() const { return *minimum; }
  T getMaximum() const { return *maximum; }
  T getMedian() const { return *median; }
  T getSum() const { return *sum; }
  T getMean() const { return *mean; }
  T getStddev() const { return *stddev; }

  // Always seven lines; an absent value prints as its label alone.
  friend std::ostream& operator<<(std::ostream& out, const Numbers<float>& numbers);

private:
  std::optional<unsigned int> count;
  std::optional<T> minimum;
  std::optional<T> maximum;
  std::optional<T> median;
  std::optional<T> sum;
  std::optional<T> mean;
  std::optional<T> stddev;
};

std::ostream& operator<<(std::ostream& out, const Numbers<float>& numbers);
