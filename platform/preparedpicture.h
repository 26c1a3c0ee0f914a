// SPDX-License-Identifier: MIT
// Prepared pictures: pixels the build lays out as the rows of a QImage, drawn straight from the
// program's resources with nothing decoded.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QIcon>
#include <QImage>
#include <QString>
#include <QStringList>

namespace preparedpicture {

// The layout is a top-down, uncompressed 32-bit DIB (a BMP file) whose pixel rows start
// 16-byte aligned. An opaque picture has a BITMAPINFOHEADER and QImage::Format_RGB32 pixels
// (the fourth byte 255); a picture with alpha has a BITMAPV4HEADER whose bit fields give the
// alpha channel, and QImage::Format_ARGB32_Premultiplied pixels.

// The file of image in that layout; opaque when image has no alpha channel.
QByteArray layOut(const QImage& image);

// The picture data holds, over the data itself where its rows are aligned for QImage, a copy
// otherwise; a null image for data of any other layout. Nothing is read past the data.
QImage read(QByteArrayView data);

// The picture of the resource at path, over the resource's data (or, for a resource stored
// compressed, over its data unpacked, which the image owns); a null image when the resource
// is missing or not a prepared picture.
QImage fromResource(const QString& path);

// An icon over the prepared pictures at paths, smallest first (sizes of one picture, or its
// variants for denser screens): a pixmap is made from the first picture at least as large as
// asked (or the largest, scaled down) only when one is asked for, and none is kept.
QIcon icon(const QStringList& paths);

} // namespace preparedpicture
