// AVX2 pixel kernels: none yet; the SSE2 set serves.
#include "platform/pixel_kernels.h"

const PixelKernels* Avx2Kernels() { return nullptr; }
