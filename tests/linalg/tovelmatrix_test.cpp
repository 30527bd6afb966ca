/*
 * Tests the Matrix container, which holds its rows as Vectors reachable through operator[] and
 * keeps the sizes it is given, even negative ones. The file covers resizing, copy, move and swap
 * semantics, conversion between element types, printing, row and column access, block copy and
 * paste, transpose and equality, and sortRows and swapRows with their range checks. The mat, vec
 * and square builders and expectError come from the shared fixture.
 */
#include "linalg/tovelmatrix.h"

#include "foundation/rangeerror.h"
#include "foundation/sizeerror.h"
#include "linalg/tovel.h"
#include "tests/linalg/tovelmatrixfixture.h"

#include <cmath>
#include <limits>
#include <sstream>
#include <utility>
#include <vector>

// ---- Container ----

TEST(MatrixContainer, SizesAreStoredAsGiven) {
  Matrix<float> m;
  EXPECT_EQ(m.getSize1(), 0);
  EXPECT_EQ(m.getSize2(), 0);
  // A matrix with no rows still records its column count.
  m.setSize(0, 5);
  EXPECT_EQ(m.getSize2(), 5);
  m.setSize(3, 0);
  EXPECT_EQ(m.getSize1(), 3);
  EXPECT_EQ(m[2].getSize(), 0);
  // Negative sizes are stored unchanged. getSize(1) and getSize(2) return the two sizes, and any
  // other index returns 0.
  m.setSize(-2, 4);
  EXPECT_EQ(m.getSize1(), -2);
  EXPECT_EQ(m.getSize(1), -2);
  EXPECT_EQ(m.getSize(2), 4);
  EXPECT_EQ(m.getSize(0), 0);
  EXPECT_EQ(m.getSize(3), 0);
  EXPECT_EQ(m.getSize(), vec<int>({-2, 4}));
  int n = 0, p = 0;
  m.getSize(n, p);
  EXPECT_EQ(n, -2);
  EXPECT_EQ(p, 4);
}

TEST(MatrixContainer, ResizeToSameSizeKeepsElements) {
  Matrix<int> m = mat<int>({{1, 2, 3}, {4, 5, 6}});
  // Resizing to the current shape keeps both the row storage and the elements.
  const int* row0 = m[0].data();
  m.setSize(2, 3);
  EXPECT_EQ(m[0].data(), row0);
  EXPECT_EQ(m(1, 2), 6);
  // The Vector form of setSize reads only its first two entries, so the 9 is ignored.
  m.setSize(vec<int>({2, 4, 9}));
  EXPECT_EQ(m.getSize2(), 4);
  EXPECT_EQ(m[1].getSize(), 4);
}

TEST(MatrixContainer, SizesAboveIntRangeGiveNoRows) {
  // 3000000000 does not fit in an int, so the stored row count is negative and fill has no row to
  // write.
  Matrix<float> m(3000000000u, 2u);
  EXPECT_LT(m.getSize1(), 0);
  m.fill(1.0f);  // no rows to touch
}

TEST(MatrixContainer, ConstructionFromVector) {
  const Vector<int> v = vec<int>({1, 2, 3});
  // true builds a single row and false a single column, so an empty vector gives a 1x0 or a 0x1
  // matrix.
  const Matrix<int> row(v, true), column(v, false);
  EXPECT_EQ(row, mat<int>({{1, 2, 3}}));
  EXPECT_EQ(column, mat<int>({{1}, {2}, {3}}));
  const Matrix<int> emptyRow(Vector<int>(), true), emptyColumn(Vector<int>(), false);
  EXPECT_EQ(emptyRow.getSize1(), 1);
  EXPECT_EQ(emptyRow.getSize2(), 0);
  EXPECT_EQ(emptyColumn.getSize1(), 0);
  EXPECT_EQ(emptyColumn.getSize2(), 1);
}

TEST(MatrixContainer, CopyAndAssignmentFollowSourceRows) {
  Matrix<double> m = mat<double>({{1, 2}, {3, 4}});
  // Rows may differ in length, and copies keep each row's own length.
  m[1].setSize(3);
  m[1].fill(7);
  const Matrix<double> copy(m);
  EXPECT_EQ(copy[1].getSize(), 3);
  Matrix<double> assigned(5, 5);
  assigned = m;
  EXPECT_EQ(assigned.getSize1(), 2);
  EXPECT_EQ(assigned[1].getSize(), 3);
  EXPECT_EQ(assigned(0, 1), 2);
  const Matrix<double>& itself = assigned;
  // Assigning a matrix to itself leaves its contents intact.
  assigned = itself;
  EXPECT_EQ(assigned(0, 1), 2);

  // A zero-row matrix still carries its column count into a copy.
  Matrix<double> columnsOnly(0, 5);
  const Matrix<double> copied(columnsOnly);
  EXPECT_EQ(copied.getSize1(), 0);
  EXPECT_EQ(copied.getSize2(), 5);
}

TEST(MatrixContainer, MoveAssignmentTakesTheRows) {
  Matrix<double> source = mat<double>({{1, 2}, {3, 4}});
  const double* row = source[1].data();
  Matrix<double> target(5, 5);
  // Move assignment takes the source's row storage and leaves the source with zero rows.
  target = std::move(source);
  EXPECT_EQ(target[1].data(), row);
  EXPECT_EQ(target, mat<double>({{1, 2}, {3, 4}}));
  EXPECT_EQ(source.getSize1(), 0);

  // A square matrix takes the rows of a square one and refuses any other shape, as a copy does.
  SquareMatrix<double> square(3);
  Matrix<double> squareRows = mat<double>({{5, 6}, {7, 8}});
  row = squareRows[0].data();
  square = std::move(squareRows);
  EXPECT_EQ(square.getSize(), 2);
  EXPECT_EQ(square[0].data(), row);
  Matrix<double> wide(2, 3);
  // A square target moved from a non-square source raises the same error as a copy would. Both the
  // target's shape and the source's shape stay as they were.
  expectError<SizeError>([&] { square = std::move(wide); }, "void SquareMatrix<T>::setSize(const int, const int)",
                         "Arguments n and p have distinct values.");
  EXPECT_EQ(square.getSize(), 2);
  EXPECT_EQ(wide.getSize2(), 3);
  SquareMatrix<double> other(4);
  row = other[3].data();
  square = std::move(other);
  EXPECT_EQ(square[3].data(), row);
}

TEST(MatrixContainer, SwapExchangesEverything) {
  Matrix<int> a = mat<int>({{1, 2, 3}, {4, 5, 6}});
  Matrix<int> b(4, 4);
  b.setZeros();
  a.swap(b);
  EXPECT_EQ(a.getSize1(), 4);
  EXPECT_EQ(b, mat<int>({{1, 2, 3}, {4, 5, 6}}));
}

TEST(MatrixContainer, FillersAndIndexAccess) {
  Matrix<bool> flags(2, 2);
  flags.setOnes();
  EXPECT_TRUE(flags(1, 1));
  Matrix<short> m;
  m.setZeros(2, 3);
  EXPECT_EQ(m, mat<short>({{0, 0, 0}, {0, 0, 0}}));
  // setZeros and setOnes with sizes resize first and then fill, replacing the previous 2x3 shape.
  m.setOnes(1, 2);
  EXPECT_EQ(m, mat<short>({{1, 1}}));
  // A Vector index reads {row, column}.
  m(vec<int>({0, 1})) = 9;
  EXPECT_EQ(m(0, 1), 9);
  Matrix<float> none;
  none.setZeros();
}

TEST(MatrixContainer, ToTypeConvertsAndSaturates) {
  const Matrix<float> m = mat<float>({{2.7f, -2.7f}});
  // float-to-int conversion truncates toward zero, so 2.7 becomes 2 and -2.7 becomes -2.
  EXPECT_EQ(m.toType<int>(), mat<int>({{2, -2}}));
  EXPECT_EQ(mat<int>({{1, -3}}).toType<double>(), mat<double>({{1.0, -3.0}}));
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const Matrix<int> odd = mat<float>({{nan, 1e20f, -1e20f}}).toType<int>();
  // NaN converts to 0, and values beyond int's range clamp to its limits.
  EXPECT_EQ(odd, mat<int>({{0, std::numeric_limits<int>::max(), std::numeric_limits<int>::min()}}));
}

TEST(MatrixContainer, GrowableArrayElements) {
  Matrix<std::vector<float>> table(2, 3);
  EXPECT_TRUE(table(1, 2).empty());
  table(1, 2).push_back(1.5f);
  table.setSize(3, 3);
  // Changing the shape discards old elements, even at indexes that still exist.
  EXPECT_TRUE(table(1, 2).empty());
}

TEST(MatrixPrint, LabelRowsAndRestoredTranspose) {
  testing::internal::CaptureStdout();
  // The IO transpose flag does not transpose the printout, and it is still set afterwards. Each
  // element is printed with two decimals in a field of width 7.
  Tovel::setIOTranspose(true);
  mat<double>({{1, 2.5, -3}, {0, 0, 1}}).print("M", std::cout);
  const bool transposeAfter = Tovel::getIOTranspose();
  Tovel::setIOTranspose(false);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_TRUE(transposeAfter);
  EXPECT_EQ(out, "M\n   1.00   2.50  -3.00\n   0.00   0.00   1.00\n");
}

TEST(MatrixPrint, OtherStreamsGetOnlyLabelAndLineEnds) {
  std::ostringstream os;
  testing::internal::CaptureStderr();
  mat<int>({{1, 2}}).print("L", os);
  // For a stream other than std::cout, only the label and the line ends go to that stream, while
  // the numbers appear on stderr.
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "   1.00   2.00");
  EXPECT_EQ(os.str(), "L\n\n");
}

TEST(MatrixPrint, EmptyMatrixWritesOnlyTheLabel) {
  std::ostringstream os;
  Matrix<int>().print("label", os);
  // An empty matrix prints only its label, and an empty label then writes nothing at all.
  EXPECT_EQ(os.str(), "label\n");
  std::ostringstream silent;
  Matrix<int>().print("", silent);
  EXPECT_EQ(silent.str(), "");
}

// ---- Rows, columns and blocks ----

TEST(MatrixRows, RowsColumnsAndFlattening) {
  const Matrix<int> m = mat<int>({{1, 2, 3}, {4, 5, 6}});
  // cat joins the rows into one vector in row order.
  EXPECT_EQ(m.cat(), vec<int>({1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(m.getColumn(1), vec<int>({2, 5}));
  EXPECT_EQ(m.getRow(1), vec<int>({4, 5, 6}));
  Vector<int> column(2u);
  const int* storage = column.data();
  // getColumn into a vector of the right length reuses its storage, and a vector of the wrong
  // length is resized, as with 5 becoming 2 below.
  m.getColumn(column, 2);
  EXPECT_EQ(column, vec<int>({3, 6}));
  EXPECT_EQ(column.data(), storage);
  Vector<int> other(5u);
  m.getColumn(other, 0);
  EXPECT_EQ(other, vec<int>({1, 4}));
  EXPECT_EQ(Matrix<int>(0, 3).getColumn(0).getSize(), 0);
  EXPECT_EQ(Matrix<int>(0, 3).cat().getSize(), 0);
  EXPECT_EQ(Matrix<int>(3, 0).cat().getSize(), 0);
}

TEST(MatrixRows, SetRowAndColumnCheckSizes) {
  Matrix<int> m = mat<int>({{1, 2, 3}, {4, 5, 6}});
  // Both size errors are raised before any element changes, so the matrix is checked intact
  // afterwards.
  expectError<SizeError>([&] { m.setRow(0, vec<int>({1, 2, 3, 4})); }, "void Matrix<T>::setRow(const int,const Vector<T>&)",
                         "Incompatible matrix row and vector dimensions");
  expectError<SizeError>([&] { m.setColumn(0, vec<int>({1})); }, "void Matrix<T>::setColumn(const int,const Vector<T>&)",
                         "Incompatible matrix column and vector dimensions");
  EXPECT_EQ(m, mat<int>({{1, 2, 3}, {4, 5, 6}}));
  // A row may be set from the matrix's own row.
  m.setRow(1, m[1]);
  m.setRow(0, vec<int>({7, 8, 9}));
  m.setColumn(2, vec<int>({0, 0}));
  EXPECT_EQ(m, mat<int>({{7, 8, 0}, {4, 5, 0}}));
}

TEST(MatrixBlocks, CopyBlocks) {
  const Matrix<int> m = mat<int>({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}});
  // copy takes inclusive row and column bounds: (0,2,0,2) is the whole 3x3 and (1,2,1,1) is rows 1
  // to 2 of column 1.
  EXPECT_EQ(m.copy(0, 2, 0, 2), m);
  EXPECT_EQ(m.copy(1, 2, 1, 1), mat<int>({{5}, {8}}));
  // A last row below the first gives no rows, but the column count 1 - 0 + 1 = 2 is still kept.
  const Matrix<int> noRows = m.copy(1, 0, 0, 1);
  EXPECT_EQ(noRows.getSize1(), 0);
  EXPECT_EQ(noRows.getSize2(), 2);
  // A last column below the first gives two rows of length 0.
  const Matrix<int> emptyRows = m.copy(0, 1, 2, 1);
  EXPECT_EQ(emptyRows.getSize1(), 2);
  EXPECT_EQ(emptyRows[0].getSize(), 0);
}

TEST(MatrixBlocks, PasteTestsTheWholeBlockFirst) {
  Matrix<int> m(3, 3);
  m.setZeros();
  m.paste(1, 1, mat<int>({{1, 2}, {3, 4}}));
  EXPECT_EQ(m, mat<int>({{0, 0, 0}, {0, 1, 2}, {0, 3, 4}}));
  // A 2x2 block at (2,1) would need row 3, and the check covers the whole block before writing, so
  // m(2,1) is still 3.
  expectError<SizeError>([&] { m.paste(2, 1, mat<int>({{9, 9}, {9, 9}})); }, "void Matrix<T>::paste(...)",
                         "Cannot paste block at specified position");
  EXPECT_EQ(m(2, 1), 3);
  // An empty block may sit one past the last row and column, but (4,0) is beyond that and is
  // refused.
  m.paste(3, 3, Matrix<int>());
  expectError<SizeError>([&] { m.paste(4, 0, Matrix<int>()); }, "void Matrix<T>::paste(...)",
                         "Cannot paste block at specified position");
  // Pasting a matrix onto itself at the origin changes nothing.
  m.paste(0, 0, m);
  EXPECT_EQ(m(1, 1), 1);
}

TEST(MatrixBlocks, TransposeAndEquality) {
  const Matrix<int> m = mat<int>({{1, 2, 3}, {4, 5, 6}});
  EXPECT_EQ(m.transpose(), mat<int>({{1, 4}, {2, 5}, {3, 6}}));
  EXPECT_EQ(m.transpose().transpose(), m);
  // Transposing keeps the sizes of empty shapes, so 2x0 becomes 0x2.
  EXPECT_EQ(Matrix<int>(2, 0).transpose().getSize2(), 2);
  EXPECT_EQ(Matrix<int>(0, 2).transpose().getSize1(), 2);
  EXPECT_NE(m, mat<int>({{1, 2}, {3, 4}, {5, 6}}));
  EXPECT_EQ(Matrix<int>(0, 3), Matrix<int>(0, 3));
  EXPECT_NE(Matrix<int>(0, 3), Matrix<int>(0, 4));
}

TEST(MatrixBlocks, FloatEqualityFollowsTheElements) {
  Matrix<float> m = mat<float>({{1, std::numeric_limits<float>::quiet_NaN()}});
  // Equality compares elements with ==, so NaN makes a matrix unequal to itself and 0.0 equals
  // -0.0.
  EXPECT_FALSE(m == m);
  EXPECT_TRUE(m != m);
  EXPECT_EQ(mat<float>({{0.0f}}), mat<float>({{-0.0f}}));
  const SquareMatrix<float> s = square<float>({{1, 2}, {3, 4}});
  EXPECT_TRUE(s == mat<float>({{1, 2}, {3, 4}}));
}

// ---- Row sorting ----

TEST(MatrixSort, KeepsCandidatesBesideTheirCosts) {
  Matrix<float> m = mat<float>({{0, 3.5f}, {1, 1.0f}, {2, 2.25f}, {3, 0.5f}});
  // Rows are ordered by the chosen column in ascending order, with each whole row moved together.
  m.sortRows(1);
  EXPECT_EQ(m, mat<float>({{3, 0.5f}, {1, 1.0f}, {2, 2.25f}, {0, 3.5f}}));
}

TEST(MatrixSort, RangeLeavesOtherRowsAlone) {
  Matrix<int> m(8, 2);
  for (int i = 0; i < 8; ++i) m.setRow(i, vec<int>({i, 10 - i}));
  const Matrix<int> before(m);
  // Rows 2 to 5 are sorted by column 1, which holds 10 - i, so their order reverses and row 2
  // receives i = 5. A range of one row is left unchanged.
  m.sortRows(5, 2, 1);
  for (int i : {0, 1, 6, 7}) {
    EXPECT_EQ(m[i], before[i]) << i;
  }
  for (int i = 2; i < 5; ++i) {
    EXPECT_LE(m(i, 1), m(i + 1, 1));
  }
  EXPECT_EQ(m(2, 0), 5);
  Matrix<int> same(before);
  same.sortRows(3, 3, 1);
  EXPECT_EQ(same, before);
}

TEST(MatrixSort, OrderOfElementTypes) {
  Matrix<char> c = mat<char>({{1}, {-1}});
  c.sortRows(0);
  // The order follows the element type's own comparison.
  EXPECT_EQ(c, mat<char>({{-1}, {1}}));
  Matrix<unsigned char> u = mat<unsigned char>({{200}, {100}});
  u.sortRows(0);
  EXPECT_EQ(u, mat<unsigned char>({{100}, {200}}));
  Matrix<bool> b = mat<bool>({{true}, {false}});
  b.sortRows(0);
  EXPECT_EQ(b, mat<bool>({{false}, {true}}));
}

TEST(MatrixSort, SmallMatricesNeverReadTheKey) {
  Matrix<int> one = mat<int>({{5, 6}});
  one.sortRows(99);  // a key column outside the matrix is not read with fewer than two rows
  EXPECT_EQ(one, mat<int>({{5, 6}}));
  Matrix<int> none;
  none.sortRows(99);
}

TEST(MatrixSort, NaNKeysGiveAPermutationWithOrderedNumbers) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  Matrix<float> m(40, 2);
  // Every third key is NaN. The test only requires a permutation of the rows, with each non-NaN
  // key no smaller than the key before it.
  for (int i = 0; i < 40; ++i) m.setRow(i, vec<float>({float(i), i % 3 == 0 ? nan : float((i * 7) % 11)}));
  m.sortRows(1);
  std::vector<bool> seen(40, false);
  for (int i = 0; i < 40; ++i) seen[static_cast<int>(m(i, 0))] = true;
  for (bool s : seen) {
    EXPECT_TRUE(s);
  }
  for (int i = 0; i + 1 < 40; ++i)
    if (!std::isnan(m(i + 1, 1))) {
      EXPECT_LE(m(i, 1), m(i + 1, 1));
    }
}

TEST(MatrixSort, SwapRowsMovesStorage) {
  Matrix<int> m = mat<int>({{1, 2}, {3, 4}});
  const int* row0 = m[0].data();
  // swapRows exchanges row storage rather than copying elements, and swapping a row with itself is
  // accepted.
  m.swapRows(0, 1);
  EXPECT_EQ(m[1].data(), row0);
  m.swapRows(1, 1);
  m.swapRows(0, 1);
  EXPECT_EQ(m, mat<int>({{1, 2}, {3, 4}}));
}

TEST(MatrixSort, IndexesOutsideTheMatrixAreRefused) {
  Matrix<int> m = mat<int>({{1, 2}, {3, 4}, {5, 6}});
  const Matrix<int> before(m);
  // Column 2, a range ending past the last row, and a start of -1 are each refused.
  EXPECT_THROW(m.sortRows(2), RangeError);
  EXPECT_THROW(m.sortRows(1, 3, 0), RangeError);
  EXPECT_THROW(m.sortRows(-1, 1, 0), RangeError);
  EXPECT_THROW(m.swapRows(0, 3), RangeError);
  // Once row 2 is shortened, its column 1 is missing. The sort is refused before any row moves,
  // which the final comparison confirms after row 2 is restored.
  m[2].setSize(1);
  m[2][0] = 5;
  EXPECT_THROW(m.sortRows(1), RangeError);
  m[2] = before[2];
  EXPECT_EQ(m, before);
}
