// SPDX-License-Identifier: MIT
// Writes a Windows icon file (.ico) from images at 4, 8 and 32 bits per pixel.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>

struct IcoImage {
    QImage image; // any format with alpha; square, 1 to 256 pixels
    int bitsPerPixel; // 4 or 8: palette and 1-bit mask; 32: BGRA with the mask
    bool png = false; // store the image as PNG (32 bits only; meant for 256 pixels)
    QList<QRgb> keyColours = {}; // always in a 4- or 8-bit palette, so that flat areas keep them
};

// The whole file: the directory, then each image in the order given.
// A 4- or 8-bit image takes its palette from the colours of the picture: its key colours, then
// a median cut of the other colours (16 or 256 entries in all, nearest colour, no dithering); pixels with alpha below 128 are transparent
// through the mask, every other pixel is opaque. Precondition: every entry is valid as
// documented above (asserted).
QByteArray icoFile(const QList<IcoImage>& images);
