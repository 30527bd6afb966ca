/*
 * A FileError kind that differs only in its default sentence.
 */
#pragma once
#include "foundation/fileerror.h"

class FileWriteError : public FileError {
public:
  FileWriteError();
};
