#include "foundation/sizeerror.h"

SizeError::SizeError() { setWhat("Undocumented size error"); }
