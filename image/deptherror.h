#pragma once
#include "foundation/exception.h"

// An image depth that is invalid or does not fit.
class DepthError : public Exception {
public:
  DepthError();
};
