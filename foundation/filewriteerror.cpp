/*
 * Sets the default sentence of a file write error.
 */
#include "foundation/filewriteerror.h"

FileWriteError::FileWriteError() { setWhat("Undocumented file write error"); }
