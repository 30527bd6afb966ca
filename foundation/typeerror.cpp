/*
 * Gives a type error raised without its own text a default message.
 */
#include "foundation/typeerror.h"

TypeError::TypeError() { setWhat("Undocumented type error"); }
