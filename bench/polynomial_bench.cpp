// Evaluation and least-squares fitting of polynomials, by number of terms and of sample points.
#include <benchmark/benchmark.h>

#include <vector>

#include "linalg/polynomial.h"

namespace {

// Degree given by the argument, in two variables, every coefficient set.
void BM_PolynomialEval(benchmark::State& state) {
  const int degree = static_cast<int>(state.range(0));
  Polynomial<double> p(degree, 2);
  for (int a = 0; a <= degree; ++a)
    for (int b = 0; a + b <= degree; ++b) {
      const int e[] = {a, b};
      p.setCoeff(e, 1.0 / (1 + a + b));
    }
  Vector<double> x(2u);
  x[0] = 0.3;
  x[1] = -0.7;
  for (auto _ : state) {
    benchmark::DoNotOptimize(p.eval(x));
    x[0] += 1e-9;
  }
  state.SetComplexityN(p.numTerms());
}
BENCHMARK(BM_PolynomialEval)->Arg(3)->Arg(10)->Arg(30)->Complexity();

// A cubic calibration curve fitted to a number of samples.
void BM_PolynomialFitCubic(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  std::vector<Vector<double>> x;
  Vector<double> y(static_cast<unsigned int>(n));
  for (int i = 0; i < n; ++i) {
    const double v = i * 255.0 / n;
    x.push_back(Vector<double>(std::vector<double>{v}));
    y[i] = 0.1 + 0.02 * v - 1e-5 * v * v;
  }
  Polynomial<double> p;
  for (auto _ : state) {
    p.approximate(x, y, 3);
    benchmark::DoNotOptimize(p.getCoeffs().data());
  }
  state.SetComplexityN(n);
}
BENCHMARK(BM_PolynomialFitCubic)->Arg(16)->Arg(256)->Arg(4096)->Complexity();

}  // namespace
