/*
 * Gives the exception for mismatched colormaps its fixed message.
 */
#include "image/colormaperror.h"

ColormapError::ColormapError() { setWhat("Colormap error"); }
