#pragma once
#include "foundation/exception.h"

// Colormaps that do not fit together.
class ColormapError : public Exception {
public:
  ColormapError();
};
