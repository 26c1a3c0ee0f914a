// SPDX-License-Identifier: MIT
// Decoding of a JPEG held in memory through libjpeg.
#pragma once

#include <QByteArrayView>
#include <QImage>
#include <QSize>

// Without a bound of the caller's: 4096 x 4096 pixels, 48 MiB decoded.
constexpr QSize kLargestJpeg(4096, 4096);

// Scans decoded at most; real progressive files have about ten.
constexpr int kMaxJpegScans = 500;

// The picture in data as an RGB888 image (grey pictures are expanded to RGB).
// Empty, damaged or truncated data gives a null image; libjpeg's warnings
// count as damage, since a truncated file only warns and decodes as grey.
// A picture wider or taller than largest gives a null image too, refused
// from its header before anything is allocated for its pixels, and so does
// a file of more than kMaxJpegScans scans, each of which costs a whole pass.
// libjpeg is opened on the first call; without it every picture is null.
// Never throws, never exits.
QImage decodeJpeg(QByteArrayView data, QSize largest = kLargestJpeg);
