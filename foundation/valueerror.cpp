/*
 * Gives a value error raised without its own text a default message.
 */
#include "foundation/valueerror.h"

ValueError::ValueError() { setWhat("Undocumented value error"); }
