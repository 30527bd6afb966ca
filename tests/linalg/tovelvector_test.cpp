// The vector container, its printing, element-wise arithmetic and shape predicates.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <sstream>
#include <type_traits>
#include <utility>

#include "foundation/matherror.h"
#include "foundation/rangeerror.h"
#include "foundation/sizeerror.h"
#include "foundation/usageerror.h"
#include "linalg/tovel.h"
#include "tests/linalg/tovelvector_testing.h"

namespace {
// A quiet NaN reused to probe comparisons, printing and conversion, since NaN never equals itself.
const float nanf_ = std::numeric_limits<float>::quiet_NaN();
}

// ---------------------------------------------------------------- storage

TEST(VectorStorage, EmptyVectorsHoldNoArray) {
  // Every way of making an empty vector, including shrinking a sized one to 0, must end with size
  // 0, no array, and ownership rather than a view.
  std::vector<Vector<int>> empties;
  empties.emplace_back();
  empties.emplace_back(0u);
  empties.emplace_back(Vector<int>());
  empties.emplace_back(std::vector<int>());
  Vector<int> resized(4u);
  resized.setSize(0);
  empties.push_back(resized);
  for (const auto& v : empties) {
    EXPECT_EQ(v.getSize(), 0);
    EXPECT_EQ(v.data(), nullptr);
    EXPECT_FALSE(v.isShallow());
  }
  EXPECT_EQ(resized.data(), nullptr);
}

TEST(VectorStorage, SetSizeKeepsTheArrayOnlyForTheSameSize) {
  Vector<int> v = vec({1, 2, 3});
  const int* before = v.data();
  // Asking for the current size keeps both the array and the elements; for another size only the
  // new count is checked.
  v.setSize(3);
  EXPECT_EQ(v.data(), before);
  EXPECT_EQ(elementsOf(v), (std::vector<int>{1, 2, 3}));
  v.setSize(5);
  EXPECT_EQ(v.getSize(), 5);
}

TEST(VectorStorage, RefusesSizesThatCannotBeStored) {
  Vector<int> v = vec({1, 2});
  expectError<SizeError>([&] { v.setSize(-1); }, "void Vector<T>::setSize(const int)", "Negative size");
  EXPECT_EQ(v.getSize(), 2);
  // 0x80000000 is 2^31, one past INT_MAX, so through setSize(const int) it arrives negative and
  // fails as such.
  expectError<SizeError>([] { Vector<char> big(0x80000000u); }, "void Vector<T>::setSize(const int)", "Negative size");
}

TEST(VectorStorage, CopiesAreDeepAndOwning) {
  int array[3] = {1, 2, 3};
  Vector<int> view = Vector<int>::view(array, 3);
  EXPECT_TRUE(view.isShallow());
  // Copying a view allocates an owned array, so writing the copy leaves the viewed array
  // untouched.
  Vector<int> copy(view);
  EXPECT_FALSE(copy.isShallow());
  copy[0] = 9;
  EXPECT_EQ(array[0], 1);
  Vector<int> moved(std::move(copy));
  EXPECT_EQ(elementsOf(moved), (std::vector<int>{9, 2, 3}));
}

TEST(VectorStorage, MovesTakeOnlyOwnedArrays) {
  Vector<int> owner = vec({1, 2, 3});
  const int* array = owner.data();
  // An owned array is handed over by pointer and the source is left with none.
  Vector<int> taken(std::move(owner));
  EXPECT_EQ(taken.data(), array);
  EXPECT_EQ(owner.data(), nullptr);
  // A view keeps its array, so the move copies it: a move may allocate, and may therefore throw.
  int viewed[2] = {4, 5};
  Vector<int> view = Vector<int>::view(viewed, 2);
  Vector<int> copied(std::move(view));
  EXPECT_NE(copied.data(), viewed);
  EXPECT_FALSE(copied.isShallow());
  EXPECT_EQ(view.data(), viewed);
  EXPECT_FALSE(std::is_nothrow_move_constructible_v<Vector<int>>);
}

TEST(VectorStorage, ShallowVectorsWriteThroughButNeverResize) {
  float array[3] = {1, 2, 3};
  Vector<float> view = Vector<float>::view(array, 3);
  // Same-size assignment to a view writes into the viewed array.
  view = vec({4.f, 5.f, 6.f});
  EXPECT_EQ(array[2], 6.f);
  view.paste(1, vec({7.f}));
  EXPECT_EQ(array[1], 7.f);
  const char* shallow = "This is a shallow vector (cannot be resized)";
  expectError<UsageError>([&] { view.setSize(2); }, "void Vector<T>::setSize(const int)", shallow);
  // Assigning a different size fails inside setSize, as does setZeros, so both resize through it;
  // the view keeps its size and array.
  expectError<UsageError>([&] { view = vec({1.f}); }, "void Vector<T>::setSize(const int)", shallow);
  expectError<UsageError>([&] { view.setZeros(4); }, "void Vector<T>::setSize(const int)", shallow);
  expectError<UsageError>([&] { view.append(vec({1.f})); }, "void Vector<T>::append(const Vector&)", shallow);
  expectError<UsageError>([&] { view.prepend(vec({1.f})); }, "void Vector<T>::prepend(const Vector&)", shallow);
  EXPECT_EQ(view.getSize(), 3);
  EXPECT_EQ(view.data(), array);
}

TEST(VectorStorage, SwapExchangesArraysOrElements) {
  Vector<int> a = vec({1, 2});
  Vector<int> b = vec({3, 4, 5, 6, 7});
  const int* arrayB = b.data();
  // Owned vectors of different sizes exchange arrays, so a now holds b's pointer.
  a.swap(b);
  EXPECT_EQ(a.data(), arrayB);
  EXPECT_EQ(elementsOf(a), (std::vector<int>{3, 4, 5, 6, 7}));
  EXPECT_EQ(elementsOf(b), (std::vector<int>{1, 2}));

  int array[2] = {8, 9};
  Vector<int> view = Vector<int>::view(array, 2);
  // A view against an equal-size vector exchanges elements instead, so it stays a view on the same
  // array.
  view.swap(b);
  EXPECT_TRUE(view.isShallow());
  EXPECT_EQ(array[0], 1);
  EXPECT_EQ(elementsOf(b), (std::vector<int>{8, 9}));
  // Sizes 2 and 5 with a view involved cannot be exchanged, and a is left at size 5.
  expectError<UsageError>([&] { view.swap(a); }, "void Vector<T>::swap(Vector&)",
                          "Vector size differ and at least one of them is shallow");
  EXPECT_EQ(a.getSize(), 5);
}

TEST(VectorStorage, AssignmentCopiesAndResizes) {
  Vector<int> v = vec({1, 2, 3, 4, 5});
  const Vector<int>& same = v;
  v = same;
  EXPECT_EQ(v.getSize(), 5);
  v = vec({7, 8, 9});
  EXPECT_EQ(elementsOf(v), (std::vector<int>{7, 8, 9}));
}

TEST(VectorStorage, CopyTakesAnInclusiveRange) {
  Vector<int> v = vec({0, 1, 2, 3, 4, 5});
  // Both ends are included: copy(2, 4) takes three elements, while copy(3, 2), an end one below
  // the start, yields an empty vector instead of an error.
  EXPECT_EQ(elementsOf(v.copy(2, 4)), (std::vector<int>{2, 3, 4}));
  Vector<int> empty = v.copy(3, 2);
  EXPECT_EQ(empty.getSize(), 0);
  EXPECT_EQ(empty.data(), nullptr);
  const char* where = "Vector<T> Vector<T>::copy(const int, const int) const";
  // An end past the last index, a negative start, or a start more than one above the end is
  // refused.
  expectError<RangeError>([&] { v.copy(4, 6); }, where, "Index out of range");
  expectError<RangeError>([&] { v.copy(-1, 2); }, where, "Index out of range");
  expectError<RangeError>([&] { v.copy(4, 1); }, where, "Index out of range");
}

TEST(VectorStorage, PasteChecksTheEndBeforeWriting) {
  Vector<int> v = vec({0, 0, 0, 0, 0, 0});
  // Two elements at position 4 of six end exactly at the last index.
  v.paste(4, vec({7, 8}));
  EXPECT_EQ(elementsOf(v), (std::vector<int>{0, 0, 0, 0, 7, 8}));
  // Position 5 would need index 6, so the size check fails before any element is written, as the
  // unchanged contents show.
  expectError<SizeError>([&] { v.paste(5, vec({1, 2})); }, "Vector Vector<T>::paste(...)",
                         "Vector to large to be pasted at specified position");
  expectError<RangeError>([&] { v.paste(-1, vec({1})); }, "Vector Vector<T>::paste(...)", "Index out of range");
  EXPECT_EQ(elementsOf(v), (std::vector<int>{0, 0, 0, 0, 7, 8}));
  v.paste(6, Vector<int>());
}

TEST(VectorStorage, AppendAndPrepend) {
  Vector<int> v = vec({1, 2});
  // Appending a vector to itself yields two copies of its original elements.
  v.append(v);
  EXPECT_EQ(elementsOf(v), (std::vector<int>{1, 2, 1, 2}));
  Vector<int> w = vec({1, 2});
  w.prepend(vec({3}));
  EXPECT_EQ(elementsOf(w), (std::vector<int>{3, 1, 2}));
  w.append(Vector<int>());
  EXPECT_EQ(elementsOf(w), (std::vector<int>{3, 1, 2}));
  Vector<int> empty;
  empty.prepend(Vector<int>());
  EXPECT_EQ(empty.data(), nullptr);
}

TEST(VectorStorage, BulkSetters) {
  Vector<int> v(4u);
  // setCanonical keeps the size and sets index 2 to 1 and the rest to 0; setOnes and setZeros take
  // a new size.
  v.setCanonical(2);
  EXPECT_EQ(elementsOf(v), (std::vector<int>{0, 0, 1, 0}));
  expectError<RangeError>([&] { v.setCanonical(4); }, "void Vector<T>::setCanonical(const int)", "Index out of range");
  v.setOnes(2);
  EXPECT_EQ(elementsOf(v), (std::vector<int>{1, 1}));
  v.setZeros(3);
  EXPECT_EQ(elementsOf(v), (std::vector<int>{0, 0, 0}));
  v.fill(5);
  v.apply([](int x) { return x * 2; });
  EXPECT_EQ(elementsOf(v), (std::vector<int>{10, 10, 10}));
  Vector<bool> b(2u);
  b.setOnes();
  EXPECT_EQ(elementsOf(b), (std::vector<bool>{true, true}));
}

TEST(VectorStorage, SequencesFollowTheElementArithmetic) {
  Vector<float> f(4u);
  // With one argument only the step is given and the start is 0, as 0, 0.5, 1, 1.5 shows; with
  // two, the start comes first.
  f.setSequence(0.5f);
  EXPECT_EQ(elementsOf(f), (std::vector<float>{0, 0.5f, 1, 1.5f}));
  Vector<int> i(4u);
  i.setSequence(10, -3);
  EXPECT_EQ(elementsOf(i), (std::vector<int>{10, 7, 4, 1}));
  Vector<unsigned char> u(4u);
  u.setSequence(100);
  // Element arithmetic wraps: the fourth term 300 is 300 - 256 = 44 in unsigned char.
  EXPECT_EQ(elementsOf(u), (std::vector<unsigned char>{0, 100, 200, 44}));
  Vector<bool> b(3u);
  b.setSequence(true);
  // In bool, true plus true stays true, so the sequence stops growing after its first step.
  EXPECT_EQ(elementsOf(b), (std::vector<bool>{false, true, true}));
  Vector<int> wraps(2u);
  // INT_MAX + 1 wraps to INT_MIN rather than failing.
  wraps.setSequence(INT_MAX, 1);
  EXPECT_EQ(wraps[1], INT_MIN);
}

TEST(VectorStorage, Equality) {
  EXPECT_TRUE(Vector<int>() == Vector<int>());
  EXPECT_TRUE(vec({1, 2}) != vec({1, 2, 3}));
  EXPECT_FALSE(vec({1, 2}) == vec({1, 3}));
  Vector<float> n = vec({1.f, nanf_});
  // Equality compares element by element, so a NaN makes a vector unequal to itself, while -0 and
  // 0 compare equal.
  EXPECT_FALSE(n == n);
  EXPECT_TRUE(n != n);
  EXPECT_TRUE(vec({-0.f}) == vec({0.f}));
}

TEST(VectorStorage, ConversionBetweenTypes) {
  // Floats convert by truncation toward zero, so 1.7 becomes 1 and -1.7 becomes -1.
  EXPECT_EQ(elementsOf(vec({1.7f, -1.7f}).toType<int>()), (std::vector<int>{1, -1}));
  Vector<unsigned int> u = vec({4294967295u});
  // The largest unsigned int reappears as -1 in int and rounds up to 4294967296 in float.
  EXPECT_EQ(u.toType<int>()[0], -1);
  EXPECT_EQ(u.toType<float>()[0], 4294967296.f);
  EXPECT_EQ(vec({1.5}).toType<long double>()[0], 1.5L);
  EXPECT_EQ(Vector<double>().toType<float>().data(), nullptr);
  // NaN and 3e9, which exceeds INT_MAX, are refused rather than converted.
  expectError<RangeError>([] { vec({1.f, nanf_}).toType<int>(); }, "Vector<U> Vector<T>::toType() const",
                          "Value out of range");
  expectError<RangeError>([] { vec({3e9}).toType<int>(); }, "Vector<U> Vector<T>::toType() const", "Value out of range");
}

TEST(VectorStorage, StorageOnlyElementTypes) {
  Vector<std::vector<float>> rows;
  // Element types without arithmetic can still be stored, resized and default-constructed.
  rows.setSize(2);
  rows[1].push_back(3.f);
  EXPECT_EQ(rows[1].size(), 1u);
  EXPECT_TRUE(rows[0].empty());
}

// ---------------------------------------------------------------- printing

class VectorPrint : public ::testing::Test {
protected:
  void SetUp() override { restoreDefaults(); }
  void TearDown() override { restoreDefaults(); }
  // The IO settings are static on Tovel and outlive a test, so each test starts and ends at width
  // 7, precision 2, epsilon 0 and no transpose.
  static void restoreDefaults() {
    Tovel::setIOWidth(7);
    Tovel::setIOPrecision(2);
    Tovel::setIOEpsilon(0.f);
    Tovel::setIOTranspose(false);
  }
  template <class T>
  static std::string printed(const Vector<T>& v, const std::string& label) {
    ::testing::internal::CaptureStdout();
    v.print(label, std::cout);
    return ::testing::internal::GetCapturedStdout();
  }
};

TEST_F(VectorPrint, DefaultSettings) {
  EXPECT_EQ(Tovel::getIOWidth(), 7);
  EXPECT_EQ(Tovel::getIOPrecision(), 2);
  EXPECT_EQ(Tovel::getIOEpsilon(), 0.f);
  EXPECT_FALSE(Tovel::getIOTranspose());
}

TEST_F(VectorPrint, FixedPointFieldsWithoutSeparators) {
  // Each number fills a field of width 7 with two decimals and no separator, so 1000.00, seven
  // characters long, runs straight into -2.50.
  EXPECT_EQ(printed(vec({1.0, -2.5, 1000.0}), "v="), "v=   1.00  -2.501000.00\n");
  // bool, char and unsigned values print as fixed-point numbers too, and a value wider than the
  // field widens it.
  EXPECT_EQ(printed(vec({true, false}), ""), "   1.00   0.00\n");
  EXPECT_EQ(printed(vec<char>({-3}), ""), "  -3.00\n");
  EXPECT_EQ(printed(vec({4294967295u}), ""), "4294967295.00\n");
  // -0 keeps its sign while NaN prints as 0.00.
  EXPECT_EQ(printed(vec({-0.f, nanf_}), ""), "  -0.00   0.00\n");
  EXPECT_EQ(printed(Vector<int>(), ""), "\n");
  EXPECT_EQ(printed(Vector<int>(), "e"), "e\n");
}

TEST_F(VectorPrint, SettingsShapeTheFields) {
  Tovel::setIOWidth(3);
  Tovel::setIOPrecision(0);
  EXPECT_EQ(printed(vec({1, 2, 3}), ""), "  1  2  3\n");
  Tovel::setIOWidth(-5);
  Tovel::setIOPrecision(2);
  // A negative width left-aligns in a field of 5.
  EXPECT_EQ(printed(vec({1}), ""), "1.00 \n");
  Tovel::setIOWidth(0);
  EXPECT_EQ(printed(vec({1, 2}), ""), "1.002.00\n");
  Tovel::setIOWidth(7);
  Tovel::setIOEpsilon(0.01f);
  // -0.004 lies within the epsilon of 0.01 and prints as unsigned 0.00, while 0.01 prints as it
  // is.
  EXPECT_EQ(printed(vec({-0.004, 0.01}), ""), "   0.00   0.01\n");
  Tovel::setIOPrecision(-3);  // a negative precision prints no decimals rather than an invalid format
  EXPECT_EQ(printed(vec({2.0}), ""), "      2\n");
}

TEST_F(VectorPrint, TransposePutsEachNumberOnItsOwnLine) {
  Tovel::setIOTranspose(true);
  // Transposed, the label takes its own line and each number ends with a newline.
  EXPECT_EQ(printed(vec({1.0, 2.0}), "v="), "v=\n   1.00\n   2.00\n");
  // With no label an empty vector prints nothing at all, unlike the untransposed case.
  EXPECT_EQ(printed(Vector<int>(), ""), "");
  EXPECT_EQ(printed(Vector<int>(), "e"), "e\n");
}

TEST_F(VectorPrint, OtherStreamsGetTheLabelWhileNumbersGoToStandardError) {
  std::ostringstream out;
  ::testing::internal::CaptureStderr();
  vec({1, 2}).print("x", out);
  // Only the label goes to the given stream; the numbers go to standard error, without a final
  // newline.
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "   1.00   2.00");
  EXPECT_EQ(out.str(), "x\n");
}

// ---------------------------------------------------------------- element-wise arithmetic

TEST(VectorArithmetic, SizeMismatchesNameTheOperator) {
  const Vector<int> a = vec({1});
  const Vector<int> e;
  const char* dims = "Incompatible vector dimensions";
  // Each refusal names its own operator, and pointwiseProduct reports with a message of its own.
  expectError<SizeError>([&] { a + e; }, "Vector Vector<T>::operator+(const Vector&) const", dims);
  expectError<SizeError>([&] { a - e; }, "Vector<T> Vector<T>::operator-(const Vector&) const", dims);
  expectError<SizeError>([&] { a / e; }, "Vector<T> Vector<T>::operator/(const Vector&) const", dims);
  expectError<SizeError>([&] { a.pointwiseProduct(e); }, "Vector pointwiseProduct(const Vector&) const",
                         "The two vectors have different sizes");
  Vector<int> x = vec({5, 6});
  expectError<SizeError>([&] { x += a; }, "void Vector<T>::operator+=(const Vector&)", dims);
  expectError<SizeError>([&] { x -= a; }, "void Vector<T>::operator-=(const Vector&)", dims);
  expectError<SizeError>([&] { x /= a; }, "void Vector<T>::operator/=(const Vector&)", dims);
  EXPECT_EQ(elementsOf(x), (std::vector<int>{5, 6}));
}

TEST(VectorArithmetic, EmptyOperands) {
  const Vector<float> e;
  // Empty operands give empty results with no array, for vector and scalar forms alike.
  EXPECT_EQ((e + e).data(), nullptr);
  EXPECT_EQ((e / e).getSize(), 0);
  EXPECT_EQ(e.pointwiseProduct(e).getSize(), 0);
  EXPECT_EQ((e * 2.f).data(), nullptr);
  Vector<float> x;
  x += e;
  x *= 3.f;
  EXPECT_EQ(x.getSize(), 0);
}

TEST(VectorArithmetic, BoolIsLogic) {
  const Vector<bool> a = vec({true, false, true});
  const Vector<bool> b = vec({true, true, false});
  // For bool, + acts as or, - as exclusive or, the product as and, negation keeps the value, and
  // dividing by true keeps it.
  EXPECT_EQ(elementsOf(a + b), (std::vector<bool>{true, true, true}));
  EXPECT_EQ(elementsOf(a - b), (std::vector<bool>{false, true, true}));
  EXPECT_EQ(elementsOf(a.pointwiseProduct(b)), (std::vector<bool>{true, false, false}));
  EXPECT_EQ(elementsOf(-a), (std::vector<bool>{true, false, true}));
  EXPECT_EQ(elementsOf(vec({true, false}) / vec({true, true})), (std::vector<bool>{true, false}));
}

TEST(VectorArithmetic, IntegersWrapAtTheirWidth) {
  // Results wrap at the element width: 250 + 10 = 260 gives 4 in unsigned char, and -1 gives 255.
  EXPECT_EQ((vec<unsigned char>({250}) + vec<unsigned char>({10}))[0], 4);
  EXPECT_EQ((-vec<unsigned char>({1}))[0], 255);
  EXPECT_EQ((vec<unsigned char>({7}) / vec<unsigned char>({2}))[0], 3);
  EXPECT_EQ((-vec({1u}))[0], 4294967295u);
  EXPECT_EQ((vec({0u}) - vec({1u}))[0], 4294967295u);
  // 100 + 100 = 200 wraps to -56 in char, while -128 / -1, SHRT_MIN / -1 and INT_MIN / -1 give
  // back the minimum.
  EXPECT_EQ((vec<char>({100}) + vec<char>({100}))[0], -56);
  EXPECT_EQ((vec<char>({-128}) / vec<char>({-1}))[0], -128);
  EXPECT_EQ((vec<short>({SHRT_MIN}) / vec<short>({-1}))[0], SHRT_MIN);
  // 65535² = 2^32 - 2^17 + 1, which leaves 1 modulo 2^16.
  EXPECT_EQ((vec<unsigned short>({65535}).pointwiseProduct(vec<unsigned short>({65535})))[0], 1);
  // Integer division truncates toward zero: -7 / 2 and 7 / -2 both give -3.
  EXPECT_EQ(elementsOf(vec({-7, 7}) / vec({2, -2})), (std::vector<int>{-3, -3}));
  EXPECT_EQ((vec({INT_MAX}) + 1)[0], INT_MIN);
  EXPECT_EQ((vec({INT_MIN}) / -1)[0], INT_MIN);
  EXPECT_EQ((-vec({INT_MIN}))[0], INT_MIN);
  // INT_MAX * 2 = 2^32 - 2 wraps to -2.
  EXPECT_EQ((vec({INT_MAX}) * 2)[0], -2);
}

TEST(VectorArithmetic, IntegerDivisionByZeroIsRefusedBeforeWriting) {
  Vector<int> x = vec({4, 6});
  const char* zero = "Division by zero";
  expectError<MathError>([&] { x / vec({2, 0}); }, "Vector<T> Vector<T>::operator/(const Vector&) const", zero);
  expectError<MathError>([&] { x /= vec({2, 0}); }, "void Vector<T>::operator/=(const Vector&)", zero);
  expectError<MathError>([&] { x /= 0; }, "void Vector<T>::operator/=(const T)", zero);
  expectError<MathError>([&] { x / 0; }, "Vector<T> Vector<T>::operator/(const T) const", zero);
  // A false bool divisor counts as zero.
  expectError<MathError>([] { vec({true}) / vec({false}); }, "Vector<T> Vector<T>::operator/(const Vector&) const", zero);
  // Every zero divisor is found before any element is written, so x keeps 4 and 6.
  EXPECT_EQ(elementsOf(x), (std::vector<int>{4, 6}));
}

TEST(VectorArithmetic, FloatingDivisionFollowsIeee) {
  // Floating division by zero gives infinities of the dividend's sign and NaN for 0 / 0, with no
  // error.
  const Vector<float> q = vec({1.f, -1.f, 0.f}) / vec({0.f, 0.f, 0.f});
  EXPECT_EQ(q[0], std::numeric_limits<float>::infinity());
  EXPECT_EQ(q[1], -std::numeric_limits<float>::infinity());
  EXPECT_TRUE(std::isnan(q[2]));
  EXPECT_TRUE(std::signbit((-vec({0.f}))[0]));
}

TEST(VectorArithmetic, InPlaceFormsAcceptThemselves) {
  Vector<float> x = vec({1.f, -2.f, 0.f});
  const Vector<float>& sameX = x;
  // In-place operations accept their own vector as operand: x += x doubles, y /= y gives 1 or NaN
  // for the zero, and x -= x clears.
  x += sameX;
  EXPECT_EQ(elementsOf(x), (std::vector<float>{2, -4, 0}));
  Vector<float> y = x;
  const Vector<float>& sameY = y;
  y /= sameY;
  EXPECT_EQ(y[0], 1.f);
  EXPECT_TRUE(std::isnan(y[2]));
  x -= sameX;
  EXPECT_EQ(elementsOf(x), (std::vector<float>{0, 0, 0}));
}

TEST(VectorArithmetic, ScalarForms) {
  const Vector<double> x = vec({1.0, 2.0});
  EXPECT_EQ(elementsOf(x + 1.0), (std::vector<double>{2, 3}));
  EXPECT_EQ(elementsOf(x - 1.0), (std::vector<double>{0, 1}));
  EXPECT_EQ(elementsOf(x * 3.0), (std::vector<double>{3, 6}));
  EXPECT_EQ(elementsOf(x / 2.0), (std::vector<double>{0.5, 1}));
  // Scalar forms return new vectors and leave x as it was.
  EXPECT_EQ(elementsOf(x), (std::vector<double>{1, 2}));
  double array[2] = {1, 2};
  Vector<double> view = Vector<double>::view(array, 2);
  Vector<double> sum = view + 1.0;
  // A result built from a view owns its array, while the in-place form writes through to the
  // viewed one.
  EXPECT_FALSE(sum.isShallow());
  view -= 1.0;
  EXPECT_EQ(array[1], 1.0);
}

// ---------------------------------------------------------------- predicates

TEST(VectorPredicates, Monotonicity) {
  EXPECT_TRUE(vec({1, 1, 2}).isIncreasing());
  EXPECT_FALSE(vec({2, 1}).isIncreasing());
  EXPECT_TRUE(vec({3, 3, 1}).isDecreasing());
  EXPECT_FALSE(vec({1, 2}).isDecreasing());
  EXPECT_TRUE(vec({5}).isIncreasing());
  EXPECT_TRUE(vec({5}).isDecreasing());
  // Only neighbouring pairs are compared and a NaN neighbour fails neither test, so 2, NaN, 1
  // counts as increasing.
  EXPECT_TRUE(vec({2.f, nanf_, 1.f}).isIncreasing());
  EXPECT_TRUE(vec<unsigned char>({1, 255}).isIncreasing());
  // An empty vector has no order and is refused, while a single element is both increasing and
  // decreasing.
  expectError<SizeError>([] { Vector<int>().isIncreasing(); }, "bool Vector<T>::isIncreasing() const",
                         "This vector is empty.");
  expectError<SizeError>([] { Vector<int>().isDecreasing(); }, "bool Vector<T>::isDecreasing() const",
                         "This vector is empty.");
}

TEST(VectorPredicates, ConstantAndSymmetric) {
  EXPECT_TRUE(Vector<int>().isConstant());
  EXPECT_TRUE(vec({2, 2, 2}).isConstant());
  EXPECT_FALSE(vec({2, 2, 3}).isConstant());
  // One NaN has nothing to be compared with and counts as constant; two NaNs differ.
  EXPECT_TRUE(vec({nanf_}).isConstant());
  EXPECT_FALSE(vec({nanf_, nanf_}).isConstant());
  EXPECT_TRUE(vec({1, 2, 1}).isSymmetrical());
  EXPECT_FALSE(vec({1, 2}).isSymmetrical());
  EXPECT_TRUE(Vector<int>().isSymmetrical());
  // The middle element of an odd length is not compared, so a NaN there still leaves (1, NaN, 1)
  // symmetrical.
  EXPECT_TRUE(vec({1.f, nanf_, 1.f}).isSymmetrical());
  EXPECT_FALSE(vec({nanf_, nanf_}).isSymmetrical());
}

TEST(VectorPredicates, AntiSymmetryNegatesAsEachTypeDoes) {
  EXPECT_TRUE(vec({1, 0, -1}).isAntiSymmetrical());
  // Element i is compared with the negation of its mirror and the middle of an odd length is
  // skipped, so 7 there passes; yet an empty vector or a single 0 is not antisymmetrical.
  EXPECT_TRUE(vec({1, 7, -1}).isAntiSymmetrical());
  EXPECT_FALSE(vec({0}).isAntiSymmetrical());
  EXPECT_FALSE(Vector<int>().isAntiSymmetrical());
  // Negating 1 wraps to 4294967295 in unsigned int and INT_MIN negates to itself, but in unsigned
  // char and char the negation does not wrap back, so 1 against 255 and -128 against -128 fail.
  EXPECT_TRUE(vec({1u, 4294967295u}).isAntiSymmetrical());
  EXPECT_FALSE(vec<unsigned char>({1, 255}).isAntiSymmetrical());
  EXPECT_TRUE(vec({INT_MIN, INT_MIN}).isAntiSymmetrical());
  EXPECT_FALSE(vec<char>({-128, -128}).isAntiSymmetrical());
  // (false, false) passes but (true, true) fails, and -0 against 0 passes.
  EXPECT_TRUE(vec({false, false}).isAntiSymmetrical());
  EXPECT_FALSE(vec({true, true}).isAntiSymmetrical());
  EXPECT_TRUE(vec({-0.f, 0.f}).isAntiSymmetrical());
}

// A borrowing vector lives on an array its lender keeps; a new size, a longer assignment, a swap or a move
// must give it an array of its own and never write to or free the lender's.
TEST(VectorStorage, BorrowingVectorLeavesTheLendersArrayAlone) {
  float block[6] = {1, 2, 3, 4, 5, 6};
  Vector<float> slot;
  // A borrowed array is written through like a view, yet the vector does not report itself as
  // shallow.
  slot.borrow(block + 3, 3);
  EXPECT_FALSE(slot.isShallow());
  EXPECT_EQ(slot[1], 5);
  slot[1] = 50;
  EXPECT_EQ(block[4], 50);

  Vector<float> other(2);
  other[0] = 7;
  other[1] = 8;
  slot.swap(other);  // sizes differ: contents are copied, the block stays with nobody but the lender
  EXPECT_EQ(slot.getSize(), 2);
  EXPECT_EQ(other.getSize(), 3);
  EXPECT_EQ(other[1], 50);
  slot[0] = -1;
  // After the swap slot has its own array, so writing it no longer reaches the block.
  EXPECT_EQ(block[3], 4);

  Vector<float> again;
  again.borrow(block, 3);
  Vector<float> moved(std::move(again));
  moved[0] = -2;
  // Moving a borrowing vector gives the target its own array, and the source resized to 5 writes
  // elsewhere too.
  EXPECT_EQ(block[0], 1);
  again.setSize(5);
  again[0] = -3;
  EXPECT_EQ(block[0], 1);
}
