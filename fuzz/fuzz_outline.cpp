// SPDX-License-Identifier: MIT
// The outline block reader over arbitrary bytes.
//
// Invariants: an accepted block is exactly its length field, a header and its
// rectangles; every rectangle kept is non-empty and within the window system's
// coordinates; the region of the rectangles covers each of them.
#include <cstddef>
#include <cstdint>

#include <QByteArrayView>
#include <QRegion>

#include "fuzz/check.h"
#include "platform/windowregion.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArrayView block(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const auto rects = windowregion::readOutlineBlock(block);
    if (!rects)
        return 0;
    constexpr std::size_t kLengthField = 4, kHeader = 32, kRect = 16;
    FUZZ_CHECK(size == kLengthField || (size >= kLengthField + kHeader && (size - kLengthField - kHeader) % kRect == 0));
    FUZZ_CHECK(size == kLengthField || static_cast<std::size_t>(rects->size()) <= (size - kLengthField - kHeader) / kRect);
    constexpr int kLimit = (1 << 27) - 1;
    for (const QRect& r : *rects) {
        FUZZ_CHECK(r.width() > 0 && r.height() > 0);
        FUZZ_CHECK(r.left() >= -kLimit && r.top() >= -kLimit && r.right() < kLimit && r.bottom() < kLimit);
    }
    // A union of a few hundred rectangles at most (inputs are a few kilobytes).
    const QRegion region = windowregion::regionFromRects(*rects);
    for (const QRect& r : *rects)
        FUZZ_CHECK(region.contains(r.topLeft()) && region.contains(r.bottomRight()));
    return 0;
}
