/*
 * A three-dimensional matrix held as size3 PixelMatrix planes, each of size1 rows by size2
 * columns, together with a voxel calibration. Sizes and planes can disagree: loadHeader stores a
 * file's sizes without planes, so most methods test planes before touching voxels, and setSize
 * rebuilds such a matrix even at its own sizes. Element-wise operations go through forEachVoxel,
 * and plane projections go through project. Files come in two layouts, told apart by their first
 * three 32-bit words, and both loads check the sizes against the bytes left in the file before
 * anything is allocated.
 */
#include "image/voxelmatrix.h"
#include <cstdint>
#include <iostream>
#include <limits>
#include <type_traits>
#include <utility>
#include "foundation/fileformaterror.h"
#include "foundation/fileinfo.h"
#include "foundation/filereaderror.h"
#include "foundation/filewriteerror.h"
#include "foundation/matherror.h"
#include "foundation/sizeerror.h"
#include "foundation/typeerror.h"
#include "foundation/valueerror.h"
#include "foundation/wholefile.h"
#include "image/elementcast.h"
#include "image/inputfile.h"

namespace {
// A format 1 header is twelve 32-bit words, the first three being the zero marker; a format 0
// header is only the three sizes.
constexpr int format1HeaderWords = 12;
constexpr int format0HeaderWords = 3;
const char* const typeMismatch = "Type mismatch between template instantiation and file contents";

// The nine words after the marker, read straight into memory in the machine's byte order.
struct Format1Header {
  std::int32_t version, typeCode, size1, size2, size3, scale;
  float height, width, depth;
};

VoxelCalibration calibrationOf(const Format1Header& h) {
  VoxelCalibration calibration;
  LengthUnit unit;
  unit.setScale(h.scale);
  calibration.setLengthUnit(unit);
  calibration.setVoxelHeight(h.height);
  calibration.setVoxelWidth(h.width);
  calibration.setVoxelDepth(h.depth);
  return calibration;
}

bool readWords(std::istream& stream, void* words, int count) {
  stream.read(static_cast<char*>(words), std::streamsize(count) * 4);
  // True only when every requested byte arrived; a short file gives false.
  return stream.gcount() == std::streamsize(count) * 4;
}

// Bytes between the stream's position and its end; -1 when it cannot be told.
std::int64_t remainingBytes(std::istream& stream) {
  const std::streampos here = stream.tellg();
  if (here < 0) return -1;
  stream.seekg(0, std::ios::end);
  const std::streampos end = stream.tellg();
  // The read position is restored, so reading goes on where it was.
  stream.seekg(here);
  return end < 0 ? -1 : std::int64_t(end - here);
}

// The voxels of a file must be exactly what its sizes say: never fewer (unset voxels), never a size that
// allocates without bound or wraps. Each size must also fit on its own: one size 0 makes the product 0, and
// the others would still allocate planes and rows that the file cannot fill.
bool voxelsFit(std::int64_t s1, std::int64_t s2, std::int64_t s3, std::size_t bytes, std::int64_t available) {
  if (available < 0) return false;
  for (const std::int64_t size : {s1, s2, s3})
    if (size < 0 || static_cast<unsigned __int128>(size) * bytes > static_cast<unsigned __int128>(available))
      return false;
  // Sizes 2, 3 and 4 of float need 96 bytes, so a file with 95 bytes left is refused, and so is
  // one with 97.
  const unsigned __int128 needed = static_cast<unsigned __int128>(s1) * s2 * s3 * bytes;
  return needed == static_cast<unsigned __int128>(available);
}
}  // namespace

template <class T>
VoxelMatrix<T>::VoxelMatrix() : size1(0), size2(0), size3(0), planes(nullptr) {}

template <class T>
VoxelMatrix<T>::VoxelMatrix(int s1, int s2, int s3) : VoxelMatrix() {
  setSize(s1, s2, s3);
}

template <class T>
VoxelMatrix<T>::VoxelMatrix(const VoxelMatrix& m) : VoxelMatrix() {
  *this = m;
}

template <class T>
VoxelMatrix<T>::VoxelMatrix(const std::string& fileName) : VoxelMatrix() {
  try {
    load(fileName);
  } catch (Exception& error) {
    // The error gains this constructor in its call trace and is thrown again as an Exception.
    error.addCall("VoxelMatrix<T>::VoxelMatrix(const string&)");
    throw Exception(error);
  }
}

template <class T>
VoxelMatrix<T>::~VoxelMatrix() {
  destroyPlanes();
}

template <class T>
void VoxelMatrix<T>::destroyPlanes() {
  delete[] planes;
  planes = nullptr;
}

template <class T>
void VoxelMatrix<T>::setSize(int s1, int s2, int s3) {
  // A header-only matrix (planes absent) is rebuilt even at the same sizes.
  if (s1 == size1 && s2 == size2 && s3 == size3 && (planes || s3 <= 0)) return;
  destroyPlanes();
  size1 = s1;
  size2 = s2;
  size3 = s3;
  // With no planes the sizes are still stored as given, and planes stays null.
  if (s3 <= 0) return;
  planes = new PixelMatrix<T>[s3];
  for (int k = 0; k < s3; k++) planes[k].setSize(s1, s2);
}

template <class T>
void VoxelMatrix<T>::setSize(const Vector<int>& size) {
  // Only the first three entries are used; longer vectors are accepted.
  if (size.getSize() < 3) raise<SizeError>("void VoxelMatrix<T>::setSize(const Vector<int>&)", "Size vector is too short");
  setSize(size[0], size[1], size[2]);
}

template <class T>
Vector<int> VoxelMatrix<T>::getSize() const {
  Vector<int> size(3);
  size[0] = size1;
  size[1] = size2;
  size[2] = size3;
  return size;
}

template <class T>
unsigned int VoxelMatrix<T>::getSize(int dimension) const {
  switch (dimension) {
    case 1: return size1;
    case 2: return size2;
    case 3: return size3;
  }
  raise<ValueError>("unsigned int VoxelMatrix<T>::getSize(...) const", "Invalid argument value (neither 1, 2 or 3)");
}

template <class T>
bool VoxelMatrix<T>::sameSizeAs(const VoxelMatrix& m) const {
  return size1 == m.size1 && size2 == m.size2 && size3 == m.size3;
}

template <class T>
bool VoxelMatrix<T>::contains(int i, int j, int k) const {
  return 0 <= i && i < size1 && 0 <= j && j < size2 && 0 <= k && k < size3;
}

template <class T>
bool VoxelMatrix<T>::contains(const Vector<int>& v) const {
  // A vector of fewer than three entries is never contained.
  return v.getSize() >= 3 && contains(v[0], v[1], v[2]);
}

template <class T>
VoxelMatrix<T>& VoxelMatrix<T>::operator=(const VoxelMatrix& m) {
  if (this == &m) return *this;
  setSize(m.size1, m.size2, m.size3);
  // A header-only m leaves this matrix with planes allocated at m's sizes, but with no voxel
  // copied from it.
  if (m.planes)
    for (int k = 0; k < size3; k++) planes[k] = m.planes[k];
  voxelCalibration = m.voxelCalibration;
  return *this;
}

template <class T>
void VoxelMatrix<T>::swap(VoxelMatrix& m) {
  // Only the sizes, the plane pointer and the calibration are exchanged, so a swap costs nothing
  // per voxel.
  std::swap(size1, m.size1);
  std::swap(size2, m.size2);
  std::swap(size3, m.size3);
  std::swap(planes, m.planes);
  std::swap(voxelCalibration, m.voxelCalibration);
}

// Visits every voxel that exists: planes, their rows and each row's own length.
template <class T>
template <class Op>
void VoxelMatrix<T>::forEachVoxel(Op op) {
  if (!planes) return;
  for (int k = 0; k < size3; k++) {
    PixelMatrix<T>& plane = planes[k];
    for (int i = 0; i < plane.getSize1(); i++) {
      Vector<T>& row = plane[i];
      for (int j = 0; j < row.getSize(); j++) row[j] = op(row[j]);
    }
  }
}

template <class T>
void VoxelMatrix<T>::setZeros() {
  fill(T(0));
}

template <class T>
void VoxelMatrix<T>::setOnes() {
  fill(T(1));
}

template <class T>
void VoxelMatrix<T>::fill(const T& value) {
  forEachVoxel([&value](T) { return value; });
}

template <class T>
void VoxelMatrix<T>::apply(T (*f)(T)) {
  forEachVoxel([f](T v) { return f(v); });
}

template <class T>
void VoxelMatrix<T>::reverse() {
  if (!planes) return;
  // Swaps planes k and size3 - 1 - k while k is the smaller: for 5 planes, 0 swaps with 4 and 1
  // with 3, and plane 2 stays.
  for (int k = 0; k < size3 - 1 - k; k++) planes[k].Matrix<T>::swap(planes[size3 - 1 - k]);
}

template <class T>
void VoxelMatrix<T>::paste(int i, int j, int k, const VoxelMatrix& block) {
  const char* where = "void Matrix<T>::paste(...)";
  const char* what = "Cannot paste block at specified position";
  // A block must lie wholly inside: negative positions and planes past the last are refused as well.
  if (i < 0 || j < 0 || k < 0 || std::int64_t(k) + std::max(block.size3, 0) > (planes ? size3 : 0) ||
      (block.planes == nullptr && block.size3 > 0))
    raise<SizeError>(where, what);
  // A block of 3 planes pasted at k = 2 into 4 planes would need 5 planes and is refused; row and
  // column positions are passed on to each plane's paste.
  for (int p = 0; p < block.size3; p++) planes[k + p].paste(i, j, block.planes[p]);
}

template <class T>
VoxelMatrix<T> VoxelMatrix<T>::copy(int i0, int i1, int j0, int j1, int k0, int k1) const {
  // Ranges must lie inside the matrix; an empty range (last = first - 1) is allowed.
  auto inside = [](int first, int last, int size) { return last == first - 1 || (0 <= first && first <= last && last < size); };
  if (!inside(i0, i1, size1) || !inside(j0, j1, size2) || !inside(k0, k1, planes ? size3 : 0))
    raise<SizeError>("VoxelMatrix<T> VoxelMatrix<T>::copy(...) const", "Block outside the matrix");
  VoxelMatrix result(i1 - i0 + 1, j1 - j0 + 1, k1 - k0 + 1);
  for (int k = k0; k <= k1; k++) {
    // With an empty row or column range, the planes keep what the result's constructor gave them.
    if (i1 < i0 || j1 < j0) continue;
    // Each plane's block comes from that plane's own copy over the same row and column ranges.
    result.planes[k - k0] = PixelMatrix<T>(planes[k].copy(i0, i1, j0, j1));
  }
  result.voxelCalibration = voxelCalibration;
  return result;
}

template <class T>
bool VoxelMatrix<T>::operator==(const VoxelMatrix& m) const {
  if (this == &m) return true;
  if (getSize(1) != m.getSize(1) || getSize(2) != m.getSize(2) || getSize(3) != m.getSize(3)) return false;
  if (size3 <= 0) return true;
  // Voxels are compared only when both matrices have planes; a header-only matrix equals only
  // another header-only matrix of the same sizes.
  if (!planes || !m.planes) return !planes && !m.planes;
  for (int k = 0; k < size3; k++) {
    const PixelMatrix<T>& a = planes[k];
    const PixelMatrix<T>& b = m.planes[k];
    // Each plane's own row lengths are compared too, not just the matrix sizes.
    if (a.getSize1() != b.getSize1() || a.getSize2() != b.getSize2()) return false;
    for (int i = 0; i < a.getSize1(); i++) {
      if (a[i].getSize() != b[i].getSize()) return false;
      for (int j = 0; j < a[i].getSize(); j++)
        if (!(a[i][j] == b[i][j])) return false;
    }
  }
  return true;
}

template <class T>
void VoxelMatrix<T>::operator+=(const T& s) {
  forEachVoxel([&s](T v) { return ElementCast::add(v, s); });
}

template <class T>
void VoxelMatrix<T>::operator-=(const T& s) {
  forEachVoxel([&s](T v) { return ElementCast::subtract(v, s); });
}

template <class T>
void VoxelMatrix<T>::operator*=(const T& s) {
  forEachVoxel([&s](T v) { return ElementCast::multiply(v, s); });
}

template <class T>
void VoxelMatrix<T>::operator/=(const T& s) {
  // Only integer division by zero is refused; floating types go on to ElementCast::divide.
  if constexpr (std::is_integral_v<T>) {
    if (s == T(0)) raise<MathError>("void VoxelMatrix<T>::operator/=(const T&)", "Division by zero");
  }
  forEachVoxel([&s](T v) { return ElementCast::divide(v, s); });
}

template <class T>
void VoxelMatrix<T>::requireSameSize(const VoxelMatrix& m, const char* where) const {
  // The sizes must match, and both sides need planes unless size3 leaves them none to have.
  if (!sameSizeAs(m) || (size3 > 0 && (!planes || !m.planes)))
    raise<SizeError>(where, "This matrix and matrix argument differ in size");
}

template <class T>
void VoxelMatrix<T>::operator+=(const VoxelMatrix& m) {
  requireSameSize(m, "void VoxelMatrix<T>::operator+=(const VoxelMatrix&)");
  for (int k = 0; k < size3; k++) planes[k] += m.planes[k];
}

template <class T>
void VoxelMatrix<T>::operator-=(const VoxelMatrix& m) {
  requireSameSize(m, "void VoxelMatrix<T>::operator-=(const VoxelMatrix&)");
  for (int k = 0; k < size3; k++) planes[k] -= m.planes[k];
}

template <class T>
void VoxelMatrix<T>::operator*=(const VoxelMatrix& m) {
  requireSameSize(m, "void VoxelMatrix<T>::operator*=(const VoxelMatrix&)");
  for (int k = 0; k < size3; k++)
    for (int i = 0; i < size1; i++)
      for (int j = 0; j < size2; j++) planes[k][i][j] = ElementCast::multiply(planes[k][i][j], m.planes[k][i][j]);
}

template <class T>
void VoxelMatrix<T>::requireNotEmpty(const char* where) const {
  // Any size of 0 or less, or missing planes, counts as empty.
  if (size1 <= 0 || size2 <= 0 || size3 <= 0 || !planes) raise<SizeError>(where, "This matrix is empty");
}

template <class T>
template <class Pick>
PixelMatrix<T> VoxelMatrix<T>::project(const char* where, Pick pick) const {
  requireNotEmpty(where);
  // The result has the size1 by size2 shape of one plane.
  PixelMatrix<T> result(size1, size2);
  for (int i = 0; i < size1; i++)
    for (int j = 0; j < size2; j++) {
      // Plane 0 seeds each position and pick folds in the other planes: for max, values 3, 7, 5
      // give 3, then 7, then 7.
      T value = planes[0][i][j];
      for (int k = 1; k < size3; k++) value = pick(value, planes[k][i][j]);
      result[i][j] = value;
    }
  return result;
}

template <class T>
PixelMatrix<T> VoxelMatrix<T>::sum() const {
  return project("PixelMatrix<T> VoxelMatrix<T>::sum() const", [](T a, T b) { return ElementCast::add(a, b); });
}

template <class T>
PixelMatrix<T> VoxelMatrix<T>::min() const {
  return project("PixelMatrix<T> VoxelMatrix<T>::min() const", [](T a, T b) { return b < a ? b : a; });
}

template <class T>
PixelMatrix<T> VoxelMatrix<T>::max() const {
  return project("PixelMatrix<T> VoxelMatrix<T>::max() const", [](T a, T b) { return b > a ? b : a; });
}

template <class T>
Vector<T> VoxelMatrix<T>::range() const {
  // The product is taken in 64 bits, so any zero size makes the matrix empty; the planes must
  // exist too.
  if (std::int64_t(size1) * size2 * size3 == 0 || !planes)
    raise<SizeError>("Vector<T> VoxelMatrix<T>::range() const", "This matrix is empty.");
  Vector<T> result = planes[0].range();
  for (int k = 1; k < size3; k++) {
    const Vector<T> r = planes[k].range();
    // Entry 0 of a range is the minimum and entry 1 the maximum, merged plane by plane.
    if (r[1] > result[1]) result[1] = r[1];
    if (r[0] < result[0]) result[0] = r[0];
  }
  return result;
}

template <class T>
Vector<unsigned int> VoxelMatrix<T>::histogram(T origin, T width, unsigned int bins) const {
  Vector<unsigned int> counts(bins);
  counts.fill(0);
  // Without bins no voxel has a place: the counts stay empty.
  if (bins == 0 || !planes) return counts;
  // Each plane's counts are added entry by entry into the total.
  for (int k = 0; k < size3; k++) counts += planes[k].histogram(origin, width, bins);
  return counts;
}

template <class T>
Vector<unsigned int> VoxelMatrix<T>::histogram(T origin, T width, unsigned int bins, const VoxelMatrix& mask) const {
  // The mask must have the same sizes and, when there are planes, both matrices must have them.
  if (!(getSize() == mask.getSize()) || (size3 > 0 && (!planes || !mask.planes)))
    raise<SizeError>("Vectorui VoxelMatrix<T>::histogram(...)", "Incompatible mask size");
  Vector<unsigned int> counts(bins);
  counts.fill(0);
  // A header-only matrix with a matching header-only mask counts nothing.
  if (bins == 0 || !planes) return counts;
  for (int k = 0; k < size3; k++) counts += planes[k].histogram(origin, width, bins, mask.planes[k]);
  return counts;
}

template <class T>
Vector<T> VoxelMatrix<T>::cat() const {
  // Negative sizes count as 0, and a header-only matrix gives an empty vector.
  const std::int64_t count = std::int64_t(std::max(size1, 0)) * std::max(size2, 0) * std::max(size3, 0);
  Vector<T> result(planes ? static_cast<unsigned int>(count) : 0u);
  if (!planes) return result;
  // The values of plane k start at index k * size1 * size2.
  for (int k = 0; k < size3; k++) result.paste(k * size1 * size2, planes[k].cat());
  return result;
}

template <class T>
template <class U>
VoxelMatrix<U> VoxelMatrix<T>::toType() const {
  VoxelMatrix<U> result;
  // setSize allocates planes from the sizes alone, so a header-only source gives planes whose
  // values were not converted from anything.
  result.setSize(getSize());
  result.setVoxelCalibration(voxelCalibration);
  if (!planes) return result;
  for (int k = 0; k < size3; k++)
    for (int i = 0; i < size1; i++)
      for (int j = 0; j < size2; j++) result(i, j, k) = ElementCast::convert<U>(planes[k][i][j]);
  return result;
}

template <class T>
void VoxelMatrix<T>::print(const std::string& title) const {
  if (!title.empty()) std::cout << title << std::endl;
  if (!planes) return;
  for (int k = 0; k < size3; k++) {
    std::cout << "-- Plane " << k << std::endl;
    planes[k].print("", std::cout);
  }
}

template <class T>
int VoxelMatrix<T>::dataTypeId() const {
  // These are the type codes written into format 1 and checked on load; any other element type
  // gets 0.
  if (std::is_same_v<T, int>) return 2;
  if (std::is_same_v<T, unsigned int>) return 3;
  if (std::is_same_v<T, float>) return 5;
  if (std::is_same_v<T, double>) return 6;
  if (std::is_same_v<T, long double>) return 7;
  return 0;
}

template <class T>
void VoxelMatrix<T>::writeVoxels(std::ostream& stream) const {
  // A header-only matrix writes no voxels, although its header still gives the sizes.
  if (!planes) return;
  for (int k = 0; k < size3; k++)
    for (int i = 0; i < size1; i++)
      stream.write(reinterpret_cast<const char*>(planes[k][i].data()), std::streamsize(size2) * sizeof(T));
}

template <class T>
void VoxelMatrix<T>::saveUnderFormat1(std::ostream& stream) const {
  // Three zero words mark format 1, followed by 1 in the version word, the type code, the three
  // sizes and the unit scale; the three voxel sizes then follow as floats.
  const std::int32_t words[9] = {0, 0, 0, 1, dataTypeId(), size1, size2, size3, voxelCalibration.getLengthUnit().getScale()};
  const float sizes[3] = {voxelCalibration.getVoxelHeight(), voxelCalibration.getVoxelWidth(),
                          voxelCalibration.getVoxelDepth()};
  stream.write(reinterpret_cast<const char*>(words), sizeof words);
  stream.write(reinterpret_cast<const char*>(sizes), sizeof sizes);
  writeVoxels(stream);
}

template <class T>
void VoxelMatrix<T>::saveUnderFormat0(std::ofstream& stream) const {
  const std::int32_t words[3] = {size1, size2, size3};
  stream.write(reinterpret_cast<const char*>(words), sizeof words);
  writeVoxels(stream);
}

template <class T>
void VoxelMatrix<T>::save(const std::string& fileName, bool overwrite) const {
  WholeFile file(fileName, overwrite, {"void VoxelMatrix<T>::save(...) const"});
  // save writes format 1 only.
  saveUnderFormat1(file.stream());
  file.finish();
}

namespace {
template <class T>
void readVoxels(std::ifstream& stream, PixelMatrix<T>* planes, int size1, int size2, int size3) {
  for (int k = 0; k < size3; k++)
    for (int i = 0; i < size1; i++)
      stream.read(reinterpret_cast<char*>(planes[k][i].data()), std::streamsize(size2) * sizeof(T));
}
}  // namespace

template <class T>
void VoxelMatrix<T>::load(const std::string& fileName) {
  const char* where = "void VoxelMatrix<T>::load(const string&)";
  std::ifstream stream;
  if (!InputFile::open(stream, fileName)) raiseFile<FileReadError>(where, "Cannot open file for reading", fileName);
  std::int32_t words[format0HeaderWords];
  if (!readWords(stream, words, format0HeaderWords))
    raiseFile<FileFormatError>(where, "Invalid voxel matrix file", fileName);
  // Three zero words mean format 1, which load(stream) reads on from just after the marker; a
  // format 0 file of sizes 0, 0, 0 is read the same way.
  if (words[0] == 0 && words[1] == 0 && words[2] == 0) {
    try {
      load(stream);
    } catch (FileError& error) {
      // A FileError gets the file name and keeps its own type; other exceptions pass through
      // uncaught.
      error.setFile(fileName);
      throw;
    }
    return;
  }
  // The sizes are checked before setSize, so a bad file leaves the matrix as it was; format 0
  // carries no calibration, so the old one stays.
  if (!voxelsFit(words[0], words[1], words[2], sizeof(T), remainingBytes(stream)))
    raiseFile<FileFormatError>(where, "Invalid voxel matrix file", fileName);
  setSize(words[0], words[1], words[2]);
  readVoxels(stream, planes, size1, size2, size3);
}

template <class T>
void VoxelMatrix<T>::load(std::ifstream& stream) {
  const char* where = "void VoxelMatrix<T>::load(ifstream&)";
  Format1Header h;
  // The struct must be exactly nine 4-byte words, with no padding, for the raw read to fill it.
  static_assert(sizeof h == 4 * (format1HeaderWords - format0HeaderWords));
  // The stream is expected to sit just past the three zero words, where load(fileName) leaves it.
  if (!readWords(stream, &h, format1HeaderWords - format0HeaderWords))
    raise<FileFormatError>(where, "Invalid voxel matrix file");
  // The type code is checked first, so a mismatch raises TypeError whatever the sizes are.
  if (h.typeCode != dataTypeId()) raise<TypeError>(where, typeMismatch);
  if (!voxelsFit(h.size1, h.size2, h.size3, sizeof(T), remainingBytes(stream)))
    raise<FileFormatError>(where, "Invalid voxel matrix file");
  setSize(h.size1, h.size2, h.size3);
  voxelCalibration = calibrationOf(h);
  readVoxels(stream, planes, size1, size2, size3);
}

// Reads the sizes and, in format 1, the calibration, checking them against the file's length as
// load does, but leaves the matrix without planes.
template <class T>
void VoxelMatrix<T>::loadHeader(const std::string& fileName) {
  const char* where = "void VoxelMatrix<T>::loadHeader(const string&)";
  std::ifstream stream;
  if (!InputFile::open(stream, fileName)) raiseFile<FileReadError>(where, "Cannot open file for reading", fileName);
  std::int32_t words[format0HeaderWords];
  if (!readWords(stream, words, format0HeaderWords))
    raiseFile<FileFormatError>(where, "Invalid voxel matrix file", fileName);
  // Only the sizes describe the file now: planes of other sizes must not stay reachable.
  auto storeSizes = [this](int s1, int s2, int s3) {
    destroyPlanes();
    size1 = s1;
    size2 = s2;
    size3 = s3;
  };
  // Nonzero words are format 0 sizes, and the calibration stays as it was.
  if (words[0] != 0 || words[1] != 0 || words[2] != 0) {
    if (!voxelsFit(words[0], words[1], words[2], sizeof(T), remainingBytes(stream)))
      raiseFile<FileFormatError>(where, "Invalid voxel matrix file", fileName);
    storeSizes(words[0], words[1], words[2]);
    return;
  }
  Format1Header h;
  if (!readWords(stream, &h, format1HeaderWords - format0HeaderWords))
    raiseFile<FileFormatError>(where, "Invalid voxel matrix file", fileName);
  if (h.typeCode != dataTypeId()) {
    // On a type mismatch the sizes are still stored when none of them is negative, so a caller
    // that catches the TypeError can read them; the calibration is not stored.
    if (h.size1 >= 0 && h.size2 >= 0 && h.size3 >= 0) storeSizes(h.size1, h.size2, h.size3);
    raise<TypeError>(where, typeMismatch);
  }
  if (!voxelsFit(h.size1, h.size2, h.size3, sizeof(T), remainingBytes(stream)))
    raiseFile<FileFormatError>(where, "Invalid voxel matrix file", fileName);
  storeSizes(h.size1, h.size2, h.size3);
  voxelCalibration = calibrationOf(h);
}

// Code is emitted here only for these element types.
template class VoxelMatrix<char>;
template class VoxelMatrix<unsigned char>;
template class VoxelMatrix<short>;
template class VoxelMatrix<unsigned short>;
template class VoxelMatrix<int>;
template class VoxelMatrix<unsigned int>;
template class VoxelMatrix<float>;
template class VoxelMatrix<double>;
template class VoxelMatrix<long double>;

// toType exists only for the pairs listed below.
#define VYR_TO_TYPE(T, U) template VoxelMatrix<U> VoxelMatrix<T>::toType<U>() const;
VYR_TO_TYPE(unsigned char, int)
VYR_TO_TYPE(unsigned char, float)
VYR_TO_TYPE(unsigned char, double)
VYR_TO_TYPE(unsigned char, long double)
VYR_TO_TYPE(int, unsigned char)
VYR_TO_TYPE(int, float)
VYR_TO_TYPE(int, double)
VYR_TO_TYPE(int, long double)
VYR_TO_TYPE(float, unsigned char)
VYR_TO_TYPE(float, int)
VYR_TO_TYPE(float, double)
VYR_TO_TYPE(float, long double)
VYR_TO_TYPE(double, unsigned char)
VYR_TO_TYPE(double, int)
VYR_TO_TYPE(double, float)
VYR_TO_TYPE(double, long double)
VYR_TO_TYPE(long double, unsigned char)
VYR_TO_TYPE(long double, int)
VYR_TO_TYPE(long double, float)
VYR_TO_TYPE(long double, double)
#undef VYR_TO_TYPE
