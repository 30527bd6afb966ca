/*
 * Declares PixelMatrix, a Matrix of T carrying a PixelCalibration. The conversions, borders and
 * histogram are defined in the source file, and only the ten listed types are instantiated.
 */
#pragma once
#include <string>
#include "image/image.h"
#include "image/pixelcalibration.h"
#include "linalg/tovelmatrix.h"
#include "linalg/tovelvector.h"

class RandomGenerator;

// One image plane as numbers: row i is image line i, column j the horizontal position, with the physical
// size of a pixel attached.
template <class T>
class PixelMatrix : public Matrix<T> {
public:
  PixelMatrix() = default;
  PixelMatrix(int rows, int cols);
  // Explicit, so an Image never turns into a matrix silently; reading follows convertFromImage.
  explicit PixelMatrix(const Image& image);
  // Implicit from Matrix, which is how crop rebuilds a PixelMatrix; the calibration is the
  // default.
  PixelMatrix(const Matrix<T>& m);
  PixelMatrix(const PixelMatrix& other) = default;
  PixelMatrix& operator=(const PixelMatrix& other) = default;
  ~PixelMatrix() override = default;

  void setPixelCalibration(const PixelCalibration& calibration) { this->calibration = calibration; }
  const PixelCalibration& getPixelCalibration() const { return calibration; }

  void randomise(int a, int b, RandomGenerator& generator);
  void randomise(int a, int b);
  // These shorter forms use the bounds (0, b) and (0, 255).
  void randomise(int b) { randomise(0, b); }
  void randomise() { randomise(255); }

  void fillBorder(T value);
  void fillBorder(int width, T value);

  void convertFromImage(const Image& image);
  void convertFromImage(const Image& image, ImageChannel c);
  void convertToImage(Image& image) const;
  void convertToImage(Image& image, unsigned char lo, unsigned char hi) const;
  void convertToImage(Image& image, T low, T high, unsigned char c, unsigned char d) const;

  // The row index comes first, as everywhere in the matrix.
  bool contains(int i, int j) const { return 0 <= i && i < this->getSize1() && 0 <= j && j < this->getSize2(); }
  bool contains(const Vector<int>& position) const;

  using Matrix<T>::histogram;
  Vector<unsigned int> histogram(T origin, T width, unsigned int bins, const PixelMatrix<T>& mask) const;

  void saveAsImage(const std::string& fileName, bool overwrite) const;

private:
  PixelCalibration calibration;
};
