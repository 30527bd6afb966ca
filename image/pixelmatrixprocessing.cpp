/*
 * Instantiates the processing base for the same ten element types as PixelMatrix, so its template
 * code is compiled here once.
 */
#include "image/pixelmatrixprocessing.h"

template class PixelMatrixProcessing<bool>;
template class PixelMatrixProcessing<char>;
template class PixelMatrixProcessing<unsigned char>;
template class PixelMatrixProcessing<short>;
template class PixelMatrixProcessing<unsigned short>;
template class PixelMatrixProcessing<int>;
template class PixelMatrixProcessing<unsigned int>;
template class PixelMatrixProcessing<float>;
template class PixelMatrixProcessing<double>;
template class PixelMatrixProcessing<long double>;
