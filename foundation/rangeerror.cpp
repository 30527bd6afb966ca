#include "foundation/rangeerror.h"

RangeError::RangeError() { setWhat("Undocumented range error"); }
