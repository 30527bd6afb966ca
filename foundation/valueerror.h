/*
 * An Exception subclass for value errors, with a default message.
 */
#pragma once
#include "foundation/exception.h"

class ValueError : public Exception {
public:
  ValueError();
};
