/*
 * Sets the default sentence of a mathematical error.
 */
#include "foundation/matherror.h"

MathError::MathError() { setWhat("Undocumented mathematical error"); }
