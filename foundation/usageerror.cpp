/*
 * Gives a usage error raised without its own text a default message.
 */
#include "foundation/usageerror.h"

UsageError::UsageError() { setWhat("Undocumented usage error"); }
