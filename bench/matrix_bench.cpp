/*
 * Times the product, row sorting, SVD, inverse and Jacobi eigen decomposition of dense double
 * matrices. Every case reports n through SetComplexityN, so the library can fit a growth curve
 * over its sizes. All inputs come from filled, which uses a fixed seed and a strong diagonal.
 */
#include "linalg/tovelsquarematrix.h"

#include <benchmark/benchmark.h>

namespace {

// A deterministic, well-conditioned n x p matrix.
Matrix<double> filled(int n, int p) {
  Matrix<double> m(static_cast<unsigned int>(n), static_cast<unsigned int>(p));
  // The fixed seed makes every call return the same numbers, so a and b in the product case are
  // equal.
  unsigned int state = 12345u;
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < p; ++j) {
      state = state * 1103515245u + 12345u;
      // The top bits of the state divided by 65536 fall in [0, 1). Adding p on the diagonal of a
      // square matrix makes each diagonal entry exceed its row's off-diagonal sum, which is below
      // n − 1.
      m(i, j) = static_cast<double>(state >> 16) / 65536.0 + (i == j ? p : 0);
    }
  return m;
}

void BM_MatrixProduct(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const Matrix<double> a = filled(n, n), b = filled(n, n);
  for (auto _ : state) benchmark::DoNotOptimize(a * b);
  state.SetComplexityN(n);
}
BENCHMARK(BM_MatrixProduct)->Arg(16)->Arg(64)->Arg(256)->Complexity();

void BM_SortRows(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const Matrix<double> original = filled(n, 4);
  for (auto _ : state) {
    // The copy is kept out of the timing, so each pass sorts the unsorted original.
    state.PauseTiming();
    Matrix<double> m(original);
    state.ResumeTiming();
    m.sortRows(1);
    benchmark::DoNotOptimize(m(0, 0));
  }
  state.SetComplexityN(n);
}
BENCHMARK(BM_SortRows)->Arg(1000)->Arg(10000)->Arg(100000)->Complexity();

void BM_SVD(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const Matrix<double> a = filled(n, n);
  SquareMatrix<double> U, V;
  for (auto _ : state) benchmark::DoNotOptimize(a.svd(&U, &V));
  state.SetComplexityN(n);
}
BENCHMARK(BM_SVD)->Arg(3)->Arg(16)->Arg(64)->Complexity();

void BM_Inverse(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const SquareMatrix<double> a(filled(n, n));
  for (auto _ : state) benchmark::DoNotOptimize(a.inverse());
  state.SetComplexityN(n);
}
BENCHMARK(BM_Inverse)->Arg(16)->Arg(64)->Arg(256)->Complexity();

void BM_EigenJacobi(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const Matrix<double> f = filled(n, n);
  // Adding the transpose makes the matrix symmetric for the Jacobi method.
  const SquareMatrix<double> a(f + f.transpose());
  Vector<double> d;
  SquareMatrix<double> V;
  for (auto _ : state) a.eigenJacobi(d, V, true);
  state.SetComplexityN(n);
}
BENCHMARK(BM_EigenJacobi)->Arg(3)->Arg(16)->Arg(48)->Complexity();

}  // namespace
