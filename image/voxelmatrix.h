/*
 * Declares a volume template that keeps its voxels as an array of size3 PixelMatrix planes, each
 * of size1 rows by size2 columns, together with a VoxelCalibration. Every element accessor goes
 * through the planes array: operator[] returns whole plane k, and operator() looks up
 * planes[k][i][j], so the plane index is always the outermost. Besides sizing, filling and
 * element-wise arithmetic with a scalar or a second matrix, the declarations cover sub-block copy
 * and paste, projections to a single plane, histograms, type conversion, and saving and loading in
 * two file formats.
 */
#pragma once
#include <fstream>
#include <string>
#include "image/pixelmatrix.h"
#include "image/voxelcalibration.h"
#include "linalg/tovelvector.h"

// A volume: size3 equally sized planes of size1 rows and size2 columns, with a voxel calibration.
// Voxel (i, j, k) is row i, column j of plane k.
template <class T>
class VoxelMatrix {
public:
  VoxelMatrix();
  VoxelMatrix(int size1, int size2, int size3);
  VoxelMatrix(const VoxelMatrix& m);
  explicit VoxelMatrix(const std::string& fileName);
  ~VoxelMatrix();

  VoxelMatrix& operator=(const VoxelMatrix& m);
  void swap(VoxelMatrix& m);

  void setSize(int size1, int size2, int size3);
  void setSize(const Vector<int>& size);
  int getSize1() const { return size1; }
  int getSize2() const { return size2; }
  int getSize3() const { return size3; }
  Vector<int> getSize() const;
  unsigned int getSize(int dimension) const;
  bool sameSizeAs(const VoxelMatrix& m) const;
  bool contains(int i, int j, int k) const;
  bool contains(const Vector<int>& v) const;

  const VoxelCalibration& getVoxelCalibration() const { return voxelCalibration; }
  void setVoxelCalibration(const VoxelCalibration& c) { voxelCalibration = c; }

  PixelMatrix<T>& operator[](int k) { return planes[k]; }
  const PixelMatrix<T>& operator[](int k) const { return planes[k]; }
  // None of these accessors checks bounds; callers keep 0 <= i < size1, 0 <= j < size2 and 0 <= k
  // < size3.
  T& operator()(int i, int j, int k) { return planes[k][i][j]; }
  const T& operator()(int i, int j, int k) const { return planes[k][i][j]; }
  // A vector holds (row, column, plane), so v = (2, 5, 1) reads row 2, column 5 of plane 1, the
  // same voxel as operator()(2, 5, 1).
  T& operator()(const Vector<int>& v) { return planes[v[2]][v[0]][v[1]]; }
  const T& operator()(const Vector<int>& v) const { return planes[v[2]][v[0]][v[1]]; }

  void setZeros();
  void setOnes();
  void fill(const T& value);
  void apply(T (*f)(T));

  void reverse();
  void paste(int i, int j, int k, const VoxelMatrix& block);
  VoxelMatrix copy(int i0, int i1, int j0, int j1, int k0, int k1) const;

  bool operator==(const VoxelMatrix& m) const;
  bool operator!=(const VoxelMatrix& m) const { return !(*this == m); }

  void operator+=(const T& s);
  void operator-=(const T& s);
  void operator*=(const T& s);
  void operator/=(const T& s);
  void operator+=(const VoxelMatrix& m);
  void operator-=(const VoxelMatrix& m);
  void operator*=(const VoxelMatrix& m);

  PixelMatrix<T> sum() const;
  PixelMatrix<T> min() const;
  PixelMatrix<T> max() const;
  Vector<T> range() const;
  Vector<unsigned int> histogram(T origin, T width, unsigned int bins) const;
  Vector<unsigned int> histogram(T origin, T width, unsigned int bins, const VoxelMatrix& mask) const;
  Vector<T> cat() const;
  template <class U>
  VoxelMatrix<U> toType() const;

  void print(const std::string& title) const;

  int dataTypeId() const;
  void saveUnderFormat1(std::ostream& stream) const;
  void saveUnderFormat0(std::ofstream& stream) const;
  void save(const std::string& fileName, bool overwrite) const;
  void load(const std::string& fileName);
  void load(std::ifstream& stream);
  void loadHeader(const std::string& fileName);

private:
  void destroyPlanes();
  void writeVoxels(std::ostream& stream) const;
  template <class Op>
  void forEachVoxel(Op op);
  void requireSameSize(const VoxelMatrix& m, const char* where) const;
  void requireNotEmpty(const char* where) const;
  template <class Pick>
  PixelMatrix<T> project(const char* where, Pick pick) const;

  int size1;
  int size2;
  int size3;
  // One entry per plane; plane k is planes[k], and each of them is size1 by size2.
  PixelMatrix<T>* planes;
  VoxelCalibration voxelCalibration;
};
