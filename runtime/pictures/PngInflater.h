// SPDX-License-Identifier: MIT
// A PNG's image data inflated in one call into a buffer of the size its header implies. Each
// thread keeps its inflater and its largest buffer for the next picture, so that a folder of
// icons neither builds the inflater's tables nor maps and faults in fresh pages for every one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

namespace pictures {

class PngInflater {
public:
    // Gives a buffer back to its thread when it is no longer needed.
    struct Return {
        std::size_t size = 0;
        void operator()(std::uint8_t *p) const;
    };
    using Buffer = std::unique_ptr<std::uint8_t[], Return>;

    // The first `size` bytes the zlib stream inflates to, followed by
    // PngKernels::kTailRoom zero bytes. Inflating stops once they are there: what the stream
    // gives beyond them, and bytes after its end, are left unread, as libpng leaves them. Null
    // when the stream is broken or ends early, or there is no memory for it.
    static Buffer inflate(std::span<const std::uint8_t> stream, std::size_t size);
};

} // namespace pictures
