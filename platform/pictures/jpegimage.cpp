// SPDX-License-Identifier: MIT
// libjpeg decoding into a QImage, with an error manager that long-jumps out of libjpeg;
// libjpeg is opened on the first picture.
#include "platform/pictures/jpegimage.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>  // jpeglib.h needs FILE and size_t first

#include <jpeglib.h>

#include "platform/sharedlibrary.h"

namespace {

// The libjpeg functions the decoder calls (jpeg_create_decompress is a macro over
// jpeg_CreateDecompress).
struct JpegFunctions {
    decltype(&::jpeg_std_error) stdError;
    decltype(&::jpeg_CreateDecompress) createDecompress;
    decltype(&::jpeg_mem_src) memSrc;
    decltype(&::jpeg_read_header) readHeader;
    decltype(&::jpeg_start_decompress) startDecompress;
    decltype(&::jpeg_read_scanlines) readScanlines;
    decltype(&::jpeg_finish_decompress) finishDecompress;
    decltype(&::jpeg_destroy_decompress) destroyDecompress;
};

bool bindJpeg(SymbolBinder& bind, JpegFunctions& f)
{
    return bind(f.stdError, "jpeg_std_error") && bind(f.createDecompress, "jpeg_CreateDecompress") &&
           bind(f.memSrc, "jpeg_mem_src") && bind(f.readHeader, "jpeg_read_header") &&
           bind(f.startDecompress, "jpeg_start_decompress") && bind(f.readScanlines, "jpeg_read_scanlines") &&
           bind(f.finishDecompress, "jpeg_finish_decompress") &&
           bind(f.destroyDecompress, "jpeg_destroy_decompress");
}

const JpegFunctions* libjpeg()
{
    static SharedLibrary<JpegFunctions> library(VELMO_JPEG_SONAME, bindJpeg);
    return library.functions();
}

struct ErrorManager {
    jpeg_error_mgr pub;  // first, so libjpeg's pointer to it is a pointer to this
    std::jmp_buf jump;
};

[[noreturn]] void errorExit(j_common_ptr cinfo)
{
    std::longjmp(reinterpret_cast<ErrorManager*>(cinfo->err)->jump, 1);
}

// Messages are not printed; emit_message still counts the warnings in num_warnings.
void outputMessage(j_common_ptr) {}

// libjpeg reads markers and scans in loops, without recursion, but decodes
// every scan a file holds, each over the whole picture, and a progressive
// file may repeat a first scan without a warning: past kMaxJpegScans it gives up.
void limitScans(j_common_ptr cinfo)
{
    if (reinterpret_cast<j_decompress_ptr>(cinfo)->input_scan_number > kMaxJpegScans)
        errorExit(cinfo);
}

// What a step reads and writes; plain data only.
struct Decoding {
    const JpegFunctions* jpeg;
    jpeg_decompress_struct cinfo;
    ErrorManager err;
    jpeg_progress_mgr progress;
    const unsigned char* data;
    unsigned long size;
    unsigned char* rows;  // first row of the destination image
    qsizetype stride;
};

void readHeader(Decoding& d)
{
    d.jpeg->createDecompress(&d.cinfo, JPEG_LIB_VERSION, sizeof(d.cinfo));
    d.progress.progress_monitor = limitScans;
    d.cinfo.progress = &d.progress;
    d.jpeg->memSrc(&d.cinfo, d.data, d.size);
    d.jpeg->readHeader(&d.cinfo, TRUE);
}

// Allocates the decoder's buffers, which for a progressive picture hold
// every coefficient of the whole picture.
void startDecompress(Decoding& d)
{
    d.cinfo.out_color_space = JCS_RGB;
    d.jpeg->startDecompress(&d.cinfo);
}

void readRows(Decoding& d)
{
    while (d.cinfo.output_scanline < d.cinfo.output_height) {
        JSAMPROW row = d.rows + d.stride * d.cinfo.output_scanline;
        d.jpeg->readScanlines(&d.cinfo, &row, 1);
    }
    d.jpeg->finishDecompress(&d.cinfo);
}

// Runs one step; false when libjpeg gave up inside it. error_exit jumps back
// here, over libjpeg's frames and the step's, none of which holds a C++
// object; nothing in this frame changes between setjmp and the jump.
bool runStep(void (*step)(Decoding&), Decoding& d)
{
    if (setjmp(d.err.jump) != 0)
        return false;
    step(d);
    return true;
}

} // namespace

QImage decodeJpeg(QByteArrayView data, QSize largest)
{
    Decoding d{};
    d.jpeg = libjpeg();
    if (d.jpeg == nullptr)
        return {};
    d.cinfo.err = d.jpeg->stdError(&d.err.pub);
    d.err.pub.error_exit = errorExit;
    d.err.pub.output_message = outputMessage;
    d.data = reinterpret_cast<const unsigned char*>(data.data());
    d.size = static_cast<unsigned long>(data.size());

    QImage image;
    // The header's size is checked before libjpeg allocates anything for the pixels.
    const bool fits = runStep(readHeader, d) && d.cinfo.image_width <= JDIMENSION(std::max(0, largest.width()))
                      && d.cinfo.image_height <= JDIMENSION(std::max(0, largest.height()));
    if (fits && runStep(startDecompress, d) && d.cinfo.output_components == 3) {
        image = QImage(static_cast<int>(d.cinfo.output_width), static_cast<int>(d.cinfo.output_height),
                       QImage::Format_RGB888);
        if (!image.isNull()) {
            d.rows = image.bits();
            d.stride = image.bytesPerLine();
            if (!runStep(readRows, d) || d.err.pub.num_warnings != 0)
                image = QImage();
        }
    }
    // Safe in every state, even when jpeg_create_decompress never ran.
    d.jpeg->destroyDecompress(&d.cinfo);
    return image;
}
