/*
 * Sets the default sentence of a file read error.
 */
#include "foundation/filereaderror.h"

FileReadError::FileReadError() { setWhat("Undocumented file read error"); }
