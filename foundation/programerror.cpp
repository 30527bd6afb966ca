/*
 * Gives every ProgramError the default message "Undocumented program error" through setWhat.
 */
#include "foundation/programerror.h"

ProgramError::ProgramError() { setWhat("Undocumented program error"); }
