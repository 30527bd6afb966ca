#pragma once
#include "foundation/valueerror.h"

class RangeError : public ValueError {
public:
  RangeError();
};
