// SPDX-License-Identifier: MIT
// The one choice of the PNG decoder's loops; the loops themselves are in PngKernelsSse2.cpp and
// PngKernelsAvx2.cpp.
#include "PngKernels.h"

#include "PixelKernels.h"

namespace pictures {

const PngKernels &PngKernels::chosen()
{
    static const PngKernels kernels = [] {
#if defined(ORVANTO_CPU_DISPATCH)
        if (pixels::haveAvx2())
            return avx2();
#endif
#if defined(__SSE2__)
        return sse2();
#else
        return PngKernels{};
#endif
    }();
    return kernels;
}

} // namespace pictures
