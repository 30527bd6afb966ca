/*
 * An Exception subclass for type errors, with a default message.
 */
#pragma once
#include "foundation/exception.h"

class TypeError : public Exception {
public:
  TypeError();
};
