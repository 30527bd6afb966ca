/*
 * Gives the exception for invalid image depths its fixed message.
 */
#include "image/deptherror.h"

DepthError::DepthError() { setWhat("Image depth error"); }
