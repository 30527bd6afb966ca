/*
 * An Exception subclass for usage errors, with a default message.
 */
#pragma once
#include "foundation/exception.h"

class UsageError : public Exception {
public:
  UsageError();
};
