/*
 * Builds and tests colour lookup tables held as three byte channels of equal length. Each test
 * loops over the entries and stops at the first failure, so an empty map passes all of them.
 */
#include "image/colormap.h"
#include <cmath>
#include <iostream>
#include "foundation/sizeerror.h"

Colormap::Colormap(int n) { setSize(n); }

// A negative size becomes 0. All three channels are resized together, which the loops need because
// they index green and blue by red's length.
void Colormap::setSize(int n) {
  if (n < 0) n = 0;
  red.setSize(n);
  green.setSize(n);
  blue.setSize(n);
}

// A linear ramp from 0 to 255, truncated: n = 4 gives 0, 85, 170 and 255 in every channel.
void Colormap::makeGrayscale() {
  const int n = getSize();
  const double last = static_cast<float>(n - 1);
  for (int i = 0; i < n; i++) {
    // A one-entry map would divide 0 by 0: its single entry is 0.
    const double value = n > 1 ? static_cast<double>(static_cast<float>(i)) * 255.0 / last : 0.0;
    red[i] = green[i] = blue[i] = static_cast<unsigned char>(value);
  }
}

// The integer mean of the three bytes, so (255, 0, 0) becomes 85.
void Colormap::convertToGrayscale() {
  for (int i = 0; i < getSize(); i++) red[i] = green[i] = blue[i] = (red[i] + green[i] + blue[i]) / 3;
}

bool Colormap::isIdentity() const {
  for (int i = 0; i < getSize(); i++)
    if (red[i] != i || green[i] != i || blue[i] != i) return false;
  return true;
}

bool Colormap::isGrayscale() const {
  for (int i = 0; i < getSize(); i++)
    if (red[i] != green[i] || green[i] != blue[i]) return false;
  return true;
}

// Expects b to be as long as a. An all-black map is therefore red-only, green-only and blue-only
// at once.
static bool allZero(const Vector<unsigned char>& a, const Vector<unsigned char>& b) {
  for (int i = 0; i < a.getSize(); i++)
    if (a[i] != 0 || b[i] != 0) return false;
  return true;
}

bool Colormap::isRedOnly() const { return allZero(green, blue); }
bool Colormap::isGreenOnly() const { return allZero(red, blue); }
bool Colormap::isBlueOnly() const { return allZero(red, green); }

bool Colormap::operator==(const Colormap& other) const {
  return red == other.red && green == other.green && blue == other.blue;
}

void Colormap::print(const std::string& title) const {
  if (!title.empty()) std::cout << title << std::endl;
  for (int i = 0; i < getSize(); i++)
    std::cout << i << " = " << int(red[i]) << " " << int(green[i]) << " " << int(blue[i]) << std::endl;
}

Colormap Colormap::flag() {
  static const unsigned char table[16][3] = {
      {0, 0, 0},       {255, 255, 255}, {255, 0, 0},     {85, 0, 255},  {0, 170, 0},   {255, 170, 0},
      {170, 255, 127}, {170, 170, 0},   {0, 170, 255},   {255, 170, 255}, {170, 0, 255}, {170, 170, 255},
      {255, 255, 0},   {170, 85, 0},    {0, 255, 255},   {255, 0, 255}};
  Colormap map(16);
  for (int i = 0; i < 16; i++) {
    map.red[i] = table[i][0];
    map.green[i] = table[i][1];
    map.blue[i] = table[i][2];
  }
  return map;
}

// A product that is not finite (log of 0, or 0 times an infinite factor) gives 0.
static unsigned char truncatedByte(double value) {
  return std::isfinite(value) ? static_cast<unsigned char>(static_cast<int>(value)) : 0;
}

// Four bands of m = n / 4 entries, each on a log curve: blue with green rising, green with blue
// falling, green with red rising, then red with green falling. For n = 4 (m = 1), s1 is infinite,
// and the non-finite cases give (0,0,255) and (0,255,0); the last two bands give about (255,255,0)
// and (255,0,0).
Colormap Colormap::cold2Hot(int n) {
  if (n & 3) raise<SizeError>("Colormap Colormap::cold2Hot(const int)", "Colormap dimension is not a multiple of 4");
  Colormap map(n);
  const int m = n / 4;
  // A zero or negative multiple of 4 passes the check and yields an empty map.
  if (m < 1) return map;
  const float s1 = 255.0f / std::log(static_cast<float>(m));
  const float s2 = 255.0f / std::log(static_cast<float>(m + 1));
  auto set = [&map](int index, unsigned char r, unsigned char g, unsigned char b) {
    map.red[index] = r;
    map.green[index] = g;
    map.blue[index] = b;
  };
  for (int i = 0; i < m; i++) set(i, 0, truncatedByte(std::log(static_cast<float>(i)) * s1), 255);
  for (int j = 0; j < m; j++) set(m + j, 0, 255, truncatedByte(std::log(static_cast<float>(m - j)) * s1));
  for (int k = 1; k <= m; k++) set(2 * m + k - 1, truncatedByte(std::log(k + 1.0) * static_cast<double>(s2)), 255, 0);
  for (int l = 0; l < m; l++) set(3 * m + l, 255, truncatedByte(std::log(static_cast<float>(m - l)) * s2), 0);
  return map;
}
