#pragma once

// The text-output settings shared by the vector and matrix dumps. They are plain process-wide values:
// a setter's value holds until the next call of a setter.
namespace Tovel {
extern int __io_width;        // minimum field width of one printed number
extern int __io_precision;    // digits after the decimal point
extern float __io_epsilon;    // magnitudes below it print as zero
extern bool __io_transpose;   // one element per line instead of one line per vector

void setIOWidth(int w);
int getIOWidth();
void setIOPrecision(int p);
int getIOPrecision();
void setIOEpsilon(float e);
float getIOEpsilon();
void setIOTranspose(bool t);
bool getIOTranspose();
}  // namespace Tovel
