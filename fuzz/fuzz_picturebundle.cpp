// SPDX-License-Identifier: MIT
// The picture cache's bundle reader over arbitrary bytes.
//
// Invariants: an accepted bundle's every picture lies within the bytes, rows 16-byte aligned and
// long enough for their pixels, after the index; reading every picture's first and last pixel
// stays within the input (AddressSanitizer watches).
#include <cstddef>
#include <cstdint>
#include <span>

#include "fuzz/check.h"
#include "platform/pictures/picturebundle.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto entries = picturebundle::readIndex(std::span<const unsigned char>(data, size));
    if (!entries)
        return 0;
    const std::uint64_t index = picturebundle::kHeaderSize + entries->size() * picturebundle::kEntrySize;
    volatile unsigned char sink = 0;
    for (const picturebundle::Entry& e : *entries) {
        FUZZ_CHECK(e.width > 0 && e.height > 0 && e.stride % 16 == 0 && e.stride >= 4 * std::uint64_t(e.width));
        FUZZ_CHECK(e.offset % 16 == 0 && e.offset >= index);
        FUZZ_CHECK(e.offset + std::uint64_t(e.stride) * e.height <= size);
        sink = sink + data[e.offset];
        sink = sink + data[e.offset + std::uint64_t(e.stride) * (e.height - 1) + 4 * std::uint64_t(e.width) - 1];
    }
    return 0;
}
