/*
 * Sets the default sentence of a file format error.
 */
#include "foundation/fileformaterror.h"

FileFormatError::FileFormatError() { setWhat("Undocumented file format error"); }
