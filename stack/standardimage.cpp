/*
 * Default constructor and destructor of StandardImage, defined out of line.
 */
#include "stack/standardimage.h"

StandardImage::StandardImage() = default;

StandardImage::~StandardImage() = default;
