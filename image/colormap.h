/*
 * Declares the colour lookup table of indexed images, stored as three parallel byte vectors, with
 * colour-content tests and two ready-made palettes.
 */
#pragma once
#include <string>
#include "linalg/tovelvector.h"

// Colour lookup table of indexed images: entry i holds the red, green and blue bytes of pixel value i.
class Colormap {
public:
  Colormap() = default;
  explicit Colormap(int n);

  void setSize(int n);
  void clear() { setSize(0); }
  // Red's length stands for all three, since setSize keeps them equal.
  int getSize() const { return red.getSize(); }

  // Raw channel pointers indexed by pixel value; Image checks the value against getSize() before
  // reading through them.
  unsigned char* getRed() { return red.data(); }
  const unsigned char* getRed() const { return red.data(); }
  unsigned char* getGreen() { return green.data(); }
  const unsigned char* getGreen() const { return green.data(); }
  unsigned char* getBlue() { return blue.data(); }
  const unsigned char* getBlue() const { return blue.data(); }

  void makeGrayscale();
  void convertToGrayscale();
  bool isIdentity() const;
  bool isGrayscale() const;
  bool isRedOnly() const;
  bool isGreenOnly() const;
  bool isBlueOnly() const;

  bool operator==(const Colormap& other) const;
  bool operator!=(const Colormap& other) const { return !(*this == other); }

  void print(const std::string& title) const;

  static Colormap flag();
  static Colormap cold2Hot(int n);

private:
  Vector<unsigned char> red;
  Vector<unsigned char> green;
  Vector<unsigned char> blue;
};
