/*
 * Declares ProgramError, an Exception whose constructor sets a fixed default message.
 */
#pragma once
#include "foundation/exception.h"

class ProgramError : public Exception {
public:
  ProgramError();
};
