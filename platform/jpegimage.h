// SPDX-License-Identifier: MIT
// Decoding of a JPEG held in memory through libjpeg.
#pragma once

#include <QByteArrayView>
#include <QImage>

// The picture in data as an RGB888 image (grey pictures are expanded to RGB).
// Empty, damaged or truncated data gives a null image; libjpeg's warnings
// count as damage, since a truncated file only warns and decodes as grey.
// Never throws, never exits.
QImage decodeJpeg(QByteArrayView data);
