/*
 * Checks Numbers, which holds seven statistics, each set separately and each possibly absent.
 * Setters overwrite, copies are deep, and assignment carries exactly the source's present values.
 * clear empties them all, and printing gives one labelled line per statistic in a fixed order, or
 * the label alone when a value is absent.
 */
#include "linalg/numbers.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

TEST(Numbers, SettersGettersAndOverwrite) {
  Numbers<int> n;
  n.setMean(2);
  EXPECT_EQ(n.getMean(), 2);
  n.setMean(5);
  EXPECT_EQ(n.getMean(), 5);
  n.setCount(3u);
  n.setMinimum(-1);
  n.setMaximum(9);
  n.setMedian(4);
  n.setSum(12);
  n.setStddev(1);
  EXPECT_EQ(n.getCount(), 3u);
  EXPECT_EQ(n.getMinimum(), -1);
  EXPECT_EQ(n.getMaximum(), 9);
  EXPECT_EQ(n.getMedian(), 4);
  EXPECT_EQ(n.getSum(), 12);
  EXPECT_EQ(n.getStddev(), 1);
}

std::string printed(const Numbers<float>& n) {
  std::ostringstream out;
  out << n;
  return out.str();
}

TEST(Numbers, PrintAllSevenInOrder) {
  Numbers<float> n;
  n.setCount(3u);
  n.setMinimum(1);
  n.setMaximum(3);
  n.setMedian(2);
  n.setSum(6);
  n.setMean(2);
  // This is sqrt(2/3), the population deviation of 1, 2 and 3, which prints as 0.816497 with six
  // significant digits.
  n.setStddev(0.816496580927726f);
  // The print order is Count, Minimum, Median, Maximum, Sum, Mean, StdDev, which is not the order
  // of the setters.
  EXPECT_EQ(printed(n),
            "Count:   3\nMinimum: 1\nMedian:  2\nMaximum: 3\nSum:     6\nMean:    2\nStdDev:  0.816497\n");
}

TEST(Numbers, PrintAbsentValuesAsLabelAlone) {
  Numbers<float> n;
  EXPECT_EQ(printed(n), "Count:   \nMinimum: \nMedian:  \nMaximum: \nSum:     \nMean:    \nStdDev:  \n");
  n.setSum(1.5f);
  EXPECT_EQ(printed(n), "Count:   \nMinimum: \nMedian:  \nMaximum: \nSum:     1.5\nMean:    \nStdDev:  \n");
}

TEST(Numbers, CopiesAreDeepAndCarryExactlyThePresentValues) {
  Numbers<float> source;
  source.setCount(2u);
  source.setSum(5);
  Numbers<float> copy(source);
  copy.setSum(7);
  EXPECT_EQ(source.getSum(), 5);
  EXPECT_EQ(printed(copy), "Count:   2\nMinimum: \nMedian:  \nMaximum: \nSum:     7\nMean:    \nStdDev:  \n");

  Numbers<float> full;
  full.setCount(1u);
  full.setMinimum(1);
  full.setMaximum(1);
  full.setMedian(1);
  full.setSum(1);
  full.setMean(1);
  full.setStddev(0);
  Numbers<float> onlyMin;
  onlyMin.setMinimum(-4);
  // Assigning onlyMin must also drop the six values that full had.
  full = onlyMin;
  EXPECT_EQ(printed(full), "Count:   \nMinimum: -4\nMedian:  \nMaximum: \nSum:     \nMean:    \nStdDev:  \n");

  Numbers<float>& self = onlyMin;
  onlyMin = self;
  EXPECT_EQ(onlyMin.getMinimum(), -4);
}

TEST(Numbers, ClearAndRefill) {
  Numbers<double> n;
  n.setMean(1.0);
  n.setCount(4u);
  n.clear();
  Numbers<float> f;
  f.setMean(3);
  f.clear();
  EXPECT_EQ(printed(f), "Count:   \nMinimum: \nMedian:  \nMaximum: \nSum:     \nMean:    \nStdDev:  \n");
  // After clear, a newly set value is stored and read back again.
  n.setMean(2.5);
  EXPECT_EQ(n.getMean(), 2.5);
}

}  // namespace
