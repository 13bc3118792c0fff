// SPDX-License-Identifier: MIT
// One libdeflate call over the image data, into a buffer kept for the thread's next picture.
#include "PngInflater.h"

#include "PngKernels.h"

#include <libdeflate.h>

#include <cstring>
#include <new>

namespace pictures {

namespace {

struct DecompressorFree {
    void operator()(libdeflate_decompressor *d) const { libdeflate_free_decompressor(d); }
};

// One per thread, made on first use: it holds about 30 KiB of tables.
libdeflate_decompressor *decompressor()
{
    thread_local const std::unique_ptr<libdeflate_decompressor, DecompressorFree> d(libdeflate_alloc_decompressor());
    return d.get();
}

// The buffer the thread keeps for the next picture of no larger size.
struct KeptScratch {
    std::unique_ptr<std::uint8_t[]> bytes;
    std::size_t size = 0;
};
thread_local KeptScratch kept;
constexpr std::size_t kKeptAtMost = std::size_t{2} << 20; // a 256 px RGBA image needs 257 KiB

PngInflater::Buffer scratch(std::size_t size)
{
    if (kept.bytes && kept.size >= size) {
        const std::size_t keptSize = kept.size;
        kept.size = 0;
        return PngInflater::Buffer(kept.bytes.release(), PngInflater::Return{keptSize});
    }
    return PngInflater::Buffer(new (std::nothrow) std::uint8_t[size], PngInflater::Return{size});
}

// Room past the image's own bytes for one more piece of deflate output: a stored block
// (at most 65,535 bytes) or a match (258). libdeflate writes no piece in part, so a stream that
// gives more than the image needs would leave the image's last bytes unwritten without it; with
// it, every byte the image needs is written before the output runs out.
constexpr std::size_t kInflateSlack = 65535 + 258;

} // namespace

void PngInflater::Return::operator()(std::uint8_t *p) const
{
    if (size <= kKeptAtMost && size > kept.size) {
        kept.bytes.reset(p);
        kept.size = size;
    } else {
        delete[] p;
    }
}

PngInflater::Buffer PngInflater::inflate(std::span<const std::uint8_t> stream, std::size_t size)
{
    Buffer raw = scratch(size + kInflateSlack + PngKernels::kTailRoom);
    if (!raw)
        return raw;
    std::size_t produced = 0;
    libdeflate_decompressor *inflater = decompressor();
    if (!inflater)
        return nullptr;
    const libdeflate_result inflated = libdeflate_zlib_decompress_ex(inflater, stream.data(), stream.size(), raw.get(),
                                                                     size + kInflateSlack, nullptr, &produced);
    if (inflated == LIBDEFLATE_INSUFFICIENT_SPACE)
        produced = size;
    else if (inflated != LIBDEFLATE_SUCCESS || produced < size)
        return nullptr;
    std::memset(raw.get() + size, 0, PngKernels::kTailRoom);
    return raw;
}

} // namespace pictures
