/*
 * An Exception kind, not tied to a file, differing only in its default sentence.
 */
#pragma once
#include "foundation/exception.h"

class MathError : public Exception {
public:
  MathError();
};
