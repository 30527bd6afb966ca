#pragma once
#include "foundation/exception.h"

class SizeError : public Exception {
public:
  SizeError();
};
