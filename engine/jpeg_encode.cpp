/*
 * Encodes a picture with libjpeg straight into the caller's vector. encodeJpeg sets up an Encoder
 * and hands it to compress, which feeds the rows one at a time; libjpeg calls the three
 * destination callbacks when it starts, fills or finishes the buffer, and they find the Encoder
 * again through cinfo. Fatal errors and failed allocations jump back to the setjmp in compress and
 * become exceptions only after the libjpeg object is destroyed.
 */
#include "engine/jpeg_encode.h"

#include <algorithm>
#include <new>

#include <jpeglib.h>

#include "engine/jpeg_error_manager.h"
#include "runtime/errors.h"

namespace fotoschlank {

namespace {

using jpeg_internal::ErrorManager;

struct Encoder {
    jpeg_compress_struct cinfo;
    ErrorManager err;
    jpeg_destination_mgr dest;
    std::vector<std::uint8_t>* out;
    std::span<const std::uint8_t> exif;
};

Encoder& encoderOf(j_compress_ptr cinfo)
{
    // cinfo is the first member of Encoder.
    return *reinterpret_cast<Encoder*>(cinfo);
}

// Grows the byte buffer; a failure must not throw through libjpeg, so it
// jumps to the step's setjmp like a libjpeg error, marked as out of memory.
bool grow(Encoder& e, std::size_t used)
{
    try {
        // The first call reuses what the previous trial's bytes occupied.
        const std::size_t wanted = used == 0 ? e.out->capacity() : e.out->size() * 2;
        e.out->resize(std::max<std::size_t>(wanted, 64 * 1024));
    } catch (const std::bad_alloc&) {
        return false;
    }
    // While encoding, the vector's size is the whole buffer, not the bytes written: a full 64 KiB
    // buffer becomes 128 KiB, with writing resumed at offset 65536 and 65536 bytes free. The
    // pointer is set anew because resize can move the bytes.
    e.dest.next_output_byte = e.out->data() + used;
    e.dest.free_in_buffer = e.out->size() - used;
    return true;
}

extern "C" {

static void fotoschlankInitDestination(j_compress_ptr cinfo)
{
    Encoder& e = encoderOf(cinfo);
    if (!grow(e, 0)) {
        e.err.outOfMemory = true;
        std::longjmp(e.err.jump, 1);
    }
}

static boolean fotoschlankEmptyOutputBuffer(j_compress_ptr cinfo)
{
    Encoder& e = encoderOf(cinfo);
    // libjpeg calls this when the buffer is full, so everything up to the vector's size counts as
    // used.
    if (!grow(e, e.out->size())) {
        e.err.outOfMemory = true;
        std::longjmp(e.err.jump, 1);
    }
    return TRUE;
}

static void fotoschlankTermDestination(j_compress_ptr cinfo)
{
    Encoder& e = encoderOf(cinfo);
    // Cuts off the unused tail, so that the vector ends with the last byte written.
    e.out->resize(e.out->size() - e.dest.free_in_buffer);
}

}  // extern "C"

// Holds no object with a destructor: errors jump back here.
int compress(Encoder& e, const Picture& picture, int quality, JSAMPLE* greyRow)
{
    // After an out-of-memory jump the code is still 0; the caller tells it from success by the
    // outOfMemory flag.
    if (setjmp(e.err.jump))
        return e.err.code;
    jpeg_create_compress(&e.cinfo);
    e.cinfo.dest = &e.dest;

    e.cinfo.image_width = static_cast<JDIMENSION>(picture.width());
    e.cinfo.image_height = static_cast<JDIMENSION>(picture.height());
    e.cinfo.input_components = 3;
    e.cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&e.cinfo);
    jpeg_set_quality(&e.cinfo, quality, TRUE);
    e.cinfo.dct_method = JDCT_FLOAT;
    jpeg_start_compress(&e.cinfo, TRUE);
    // Markers must be written after jpeg_start_compress and before the first scanline.
    if (!e.exif.empty())
        jpeg_write_marker(&e.cinfo, JPEG_APP0 + 1, e.exif.data(), static_cast<unsigned int>(e.exif.size()));

    const bool gray = picture.format() == PixelFormat::Gray8;
    const auto& palette = picture.palette();
    JSAMPROW row[1];
    while (e.cinfo.next_scanline < e.cinfo.image_height) {
        const int y = static_cast<int>(e.cinfo.next_scanline);
        if (gray) {
            const std::uint8_t* index = picture.row(y);
            for (int x = 0; x < picture.width(); ++x)
                greyRow[3 * x] = greyRow[3 * x + 1] = greyRow[3 * x + 2] = palette[index[x]];
            row[0] = greyRow;
        } else {
            // libjpeg only reads the input rows.
            row[0] = const_cast<JSAMPLE*>(picture.row(y));
        }
        jpeg_write_scanlines(&e.cinfo, row, 1);
    }
    jpeg_finish_compress(&e.cinfo);
    return 0;
}

}  // namespace

void encodeJpeg(const Picture& picture, int quality, std::vector<std::uint8_t>& out, std::span<const std::uint8_t> exif)
{
    out.clear();

    // Allocated here because a longjmp inside compress would skip its destructor.
    std::vector<JSAMPLE> greyRow;
    try {
        if (picture.format() == PixelFormat::Gray8)
            greyRow.resize(std::size_t(picture.width()) * 3);
    } catch (const std::bad_alloc&) {
        throw outOfResources();
    }

    // Zeroed, so that jpeg_destroy_compress finds a null memory manager if jpeg_create_compress
    // fails early.
    Encoder e{};
    e.cinfo.err = jpeg_internal::installErrorManager(e.err);
    e.dest.init_destination = fotoschlankInitDestination;
    e.dest.empty_output_buffer = fotoschlankEmptyOutputBuffer;
    e.dest.term_destination = fotoschlankTermDestination;
    e.out = &out;
    e.exif = exif;

    const int code = compress(e, picture, quality, greyRow.data());
    jpeg_destroy_compress(&e.cinfo);
    if (e.err.outOfMemory) {
        out.clear();
        throw streamOutOfMemory();
    }
    if (code != 0) {
        out.clear();
        throw EJPEG(code);
    }
}

}  // namespace fotoschlank
