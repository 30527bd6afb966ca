/*
 * Defines the shared output settings with their defaults (width 7, precision 2, epsilon 0,
 * transpose off); each setter stores its value as given, with no check or clamp.
 */
#include "linalg/tovel.h"

namespace Tovel {
int __io_width = 7;
int __io_precision = 2;
float __io_epsilon = 0.0f;
bool __io_transpose = false;

void setIOWidth(int w) { __io_width = w; }
int getIOWidth() { return __io_width; }
void setIOPrecision(int p) { __io_precision = p; }
int getIOPrecision() { return __io_precision; }
void setIOEpsilon(float e) { __io_epsilon = e; }
float getIOEpsilon() { return __io_epsilon; }
void setIOTranspose(bool t) { __io_transpose = t; }
bool getIOTranspose() { return __io_transpose; }
}  // namespace Tovel
