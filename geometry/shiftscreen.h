#pragma once
#include <vector>

// Screens the cyclic shifts k of a vertex list x against another, y, both of n vertices of d coordinates, for
// the largest S_k = sum over j of <x_(j+k mod n), y_j>. All sums are first had at once from a cross-correlation
// in double precision through fast Fourier transforms; a bound on their difference from the sums as T adds
// them (each scalar product in coordinate order, the products in vertex order) then leaves only the shifts
// that may hold the largest T sum. Provided for float and double.
//
// x: coordinate-major and laid out twice, x[c * 2n + i] for i < 2n; y: vertex-major, y[j * d + c].
// The candidates come in ascending order. Returns false, with none, where the screen cannot be trusted
// (coordinates not finite, sums near the largest T) or would keep too many shifts to save anything: the
// caller then sums every shift itself.
template <class T>
bool screenShifts(const std::vector<T>& x, const std::vector<T>& y, int n, int d, std::vector<int>& candidates);

