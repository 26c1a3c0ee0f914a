// SPDX-License-Identifier: MIT
// The JPEG decoder over arbitrary bytes, against the system's libjpeg.
//
// Invariants: the result is a null image or a non-empty RGB888 image.
#include <cstddef>
#include <cstdint>

#include <QByteArrayView>
#include <QImage>

#include "fuzz/check.h"
#include "platform/pictures/jpegimage.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QImage image =
        decodeJpeg(QByteArrayView(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    if (!image.isNull()) {
        FUZZ_CHECK(image.format() == QImage::Format_RGB888);
        FUZZ_CHECK(image.width() > 0 && image.height() > 0);
    }
    return 0;
}
