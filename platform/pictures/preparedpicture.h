// SPDX-License-Identifier: MIT
// Prepared pictures: pixels the build lays out as the rows of a QImage, drawn straight from the
// program's resources with nothing decoded.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QIcon>
#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>

namespace preparedpicture {

// The layout is a top-down, uncompressed 32-bit DIB (a BMP file) whose pixel rows start
// 16-byte aligned. An opaque picture has a BITMAPINFOHEADER and QImage::Format_RGB32 pixels
// (the fourth byte 255); a picture with alpha has a BITMAPV4HEADER whose bit fields give the
// alpha channel, and QImage::Format_ARGB32_Premultiplied pixels.

// The file of image in that layout; opaque when image has no alpha channel.
QByteArray layOut(const QImage& image);

// The run layout, for a picture stored compressed: the same pixels, in the same formats, as runs
// of the pixel sequence (rows one after the other): a clear run (transparent pixels, the value
// 0, only in a picture with alpha), a fill run (one pixel repeated) or a literal run (pixels as
// they are). Unpacking costs a fill per run, and clear pixels cost nothing (the picture is
// unpacked into zeroed memory the system gives untouched); the file, compressed again, is smaller
// than the packed DIB and unpacks with a fraction of the decompression work (the skin is mostly
// flat, and half of it lies outside the window's outline).
//   "VRUN", then little-endian 32-bit width, height, format (0 opaque, 1 alpha) and run count;
//   then a 16-bit head per run: its kind in the top two bits (0 literal, 1 fill, 2 clear), its
//   length (1 to 16383 pixels) below; then the pixels of the fill and literal runs in order.
QByteArray layOutRuns(const QImage& image);

// The packed layout, for a picture not drawn by the first frame at 1x: the run layout as one LZ4
// block (liblz4's high-compression mode; unpacked at some GB/s, with no entropy decoding, where
// zstd spends four times the instructions on the same runs).
//   "VLZ4", then little-endian 32-bit the size of the run layout and the picture's width and
//   height (read without unpacking it), then the block.
QByteArray layOutPacked(const QImage& image);

// The picture data holds: for the DIB layout, over the data itself where its rows are aligned
// for QImage, a copy otherwise; for the run and packed layouts, unpacked into memory the image
// owns; a null
// image for data of any other layout. Nothing is read past the data.
QImage read(QByteArrayView data);

// The picture of the resource at path, over the resource's data; for a resource stored
// compressed or in the run or packed layout, over the pages of the user's picture cache where it
// holds it (picturecache.h), else unpacked into memory the image owns, and kept in the cache. A
// null image when the resource is missing or not a prepared picture.
QImage fromResource(const QString& path);

// The size of the picture of the resource at path, read from its header where it is packed by
// the picture tool or stored as it is; an empty size where fromResource gives a null image (or,
// for a packed picture, a header that cannot be one).
QSize sizeOf(const QString& path);

// An icon over the prepared pictures at paths, smallest first (sizes of one picture, or its
// variants for denser screens): a pixmap is made from the picture picturefactor::variantFor
// picks (the first at least as large as asked, or the largest, scaled down) only when one is
// asked for, and none is kept.
QIcon icon(const QStringList& paths);

} // namespace preparedpicture
