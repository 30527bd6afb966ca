/*
 * Explicitly instantiates VoxelMatrixProcessing for seven element types, from short to long
 * double, so its template code is compiled here once.
 */
#include "image/voxelmatrixprocessing.h"

template class VoxelMatrixProcessing<short>;
template class VoxelMatrixProcessing<unsigned short>;
template class VoxelMatrixProcessing<int>;
template class VoxelMatrixProcessing<unsigned int>;
template class VoxelMatrixProcessing<float>;
template class VoxelMatrixProcessing<double>;
template class VoxelMatrixProcessing<long double>;
