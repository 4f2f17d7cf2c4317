#include "engine/formats/jpeg_decode.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <utility>
#include <vector>

#include <jerror.h>
#include <jpeglib.h>

#include "engine/colour_conversion.h"
#include "engine/decode_budget.h"
#include "engine/downscale.h"
#include "engine/exif_orientation.h"
#include "engine/formats/heif_signature.h"
#include "engine/jpeg_error_manager.h"
#include "runtime/errors.h"

namespace fotoschlank {

namespace {

using jpeg_internal::ErrorManager;

// Our own error code for a file with more scans than kMaxScans, beyond
// libjpeg's message codes.
constexpr int kTooManyScans = 1000;

struct ScanLimit {
    jpeg_progress_mgr pub;  // first member: libjpeg sees only this part
    int maxScans;
    int lastScan;         // the scan whose blocks are counted already
    std::int64_t blocks;  // blocks walked by the scans begun so far
};

// The blocks of all components of the frame.
std::int64_t frameBlocks(const jpeg_decompress_struct& cinfo)
{
    std::int64_t blocks = 0;
    for (int i = 0; i < cinfo.num_components; ++i)
        blocks += std::int64_t{cinfo.comp_info[i].width_in_blocks} * cinfo.comp_info[i].height_in_blocks;
    return blocks;
}

struct Decoder {
    jpeg_decompress_struct cinfo;
    ErrorManager err;
    ScanLimit progress;
};

extern "C" {

// libjpeg calls this while it reads the scans of a progressive file. A
// file with ever more (empty) scans would keep it busy for minutes; past
// the limit the decode ends through the error manager's jump, never by
// throwing through libjpeg's frames.
static void fotoschlankScanLimit(j_common_ptr common)
{
    if (!common->is_decompressor)
        return;
    const auto* cinfo = reinterpret_cast<j_decompress_ptr>(common);
    auto* limit = reinterpret_cast<ScanLimit*>(common->progress);
    if (cinfo->input_scan_number != limit->lastScan) {
        limit->lastScan = cinfo->input_scan_number;
        for (int i = 0; i < cinfo->comps_in_scan; ++i)
            limit->blocks +=
                std::int64_t{cinfo->cur_comp_info[i]->width_in_blocks} * cinfo->cur_comp_info[i]->height_in_blocks;
    }
    const std::int64_t maxBlocks = std::max(kMaxScanPasses * frameBlocks(*cinfo), kMinScanBlocks);
    if (cinfo->input_scan_number > limit->maxScans || limit->blocks > maxBlocks) {
        common->err->msg_code = kTooManyScans;
        (*common->err->error_exit)(common);
    }
}

}  // extern "C"

void installScanLimit(Decoder& d)
{
    d.progress.pub.progress_monitor = fotoschlankScanLimit;
    d.progress.maxScans = kMaxScans;
    d.progress.lastScan = 0;
    d.progress.blocks = 0;
    d.cinfo.progress = &d.progress.pub;
}

// Running out of memory inside libjpeg, refusing too many scans, or hitting
// libjpeg's memory limit (it has no backing store) is the resource failure
// the user knows; every other code is a JPEG error.
[[noreturn]] void throwDecodeError(int code)
{
    if (code == kTooManyScans || code == JERR_OUT_OF_MEMORY || code == JERR_NO_BACKING_STORE)
        throw outOfResources();
    throw EJPEG(code);
}

FrameShape frameShapeOf(const jpeg_decompress_struct& cinfo)
{
    FrameShape shape;
    shape.width = cinfo.image_width;
    shape.height = cinfo.image_height;
    for (int i = 0; i < cinfo.num_components; ++i)
        shape.components.push_back({cinfo.comp_info[i].h_samp_factor, cinfo.comp_info[i].v_samp_factor});
    // What makes libjpeg buffer the whole image's coefficients.
    shape.wholeImageCoefficients =
        cinfo.progressive_mode || cinfo.comps_in_scan < cinfo.num_components || cinfo.buffered_image;
    shape.outputChannels = cinfo.out_color_components;
    return shape;
}

// The setjmp steps below hold no object with a destructor: a fatal libjpeg
// error jumps back into them and they report its code (0 is success).

int readHeader(Decoder& d, const std::uint8_t* data, std::size_t size)
{
    if (setjmp(d.err.jump))
        return d.err.code;
    jpeg_mem_src(&d.cinfo, data, static_cast<unsigned long>(size));
    jpeg_save_markers(&d.cinfo, JPEG_APP0 + 1, 0xFFFF);  // Exif: the orientation, metadata to pass on
    jpeg_save_markers(&d.cinfo, JPEG_APP0 + 2, 0xFFFF);  // the ICC profile
    jpeg_read_header(&d.cinfo, TRUE);

    d.cinfo.scale_num = 1;
    d.cinfo.scale_denom = 1;
    switch (d.cinfo.out_color_space) {
    case JCS_GRAYSCALE:
        d.cinfo.quantize_colors = TRUE;
        d.cinfo.desired_number_of_colors = 236;
        break;
    case JCS_RGB:
    case JCS_CMYK:
        d.cinfo.quantize_colors = FALSE;
        break;
    default:
        // libjpeg converts what it can and refuses the rest with its own code.
        d.cinfo.out_color_space = JCS_RGB;
        d.cinfo.quantize_colors = FALSE;
        break;
    }
    d.cinfo.dct_method = JDCT_FLOAT;
    d.cinfo.do_fancy_upsampling = TRUE;
    d.cinfo.do_block_smoothing = TRUE;
    d.cinfo.dither_mode = JDITHER_FS;
    d.cinfo.two_pass_quantize = TRUE;
    d.cinfo.buffered_image = FALSE;
    jpeg_calc_output_dimensions(&d.cinfo);
    return 0;
}

// Adobe writes CMYK inverted (0 = full ink); other writers store plain CMYK.
void cmykRowToRgb(const JSAMPLE* cmyk, std::uint8_t* rgb, JDIMENSION width, bool inverted)
{
    for (JDIMENSION x = 0; x < width; ++x, cmyk += 4, rgb += 3) {
        unsigned c = cmyk[0], m = cmyk[1], y = cmyk[2], k = cmyk[3];
        if (!inverted) {
            c = 255 - c;
            m = 255 - m;
            y = 255 - y;
            k = 255 - k;
        }
        rgb[0] = static_cast<std::uint8_t>((c * k + 127) / 255);
        rgb[1] = static_cast<std::uint8_t>((m * k + 127) / 255);
        rgb[2] = static_cast<std::uint8_t>((y * k + 127) / 255);
    }
}

struct Target {
    std::uint8_t* pixels;  // the full picture's rows, or kDecodeStripRows rows handed to the reducer
    std::size_t stride;
    BoxReducer* reducer;  // set when reducing while decoding
    JSAMPLE* cmykRow;     // one row of four samples per pixel, for CMYK output
    std::uint8_t* palette;
    int paletteSize;
    ColourConversion* colour;  // set when the rows go from the embedded profile to sRGB
};

// The embedded ICC profile, reassembled from its APP2 chunks by libjpeg; a
// profile whose chunks do not fit together is left out with a libjpeg
// warning. The bytes are libjpeg's malloc'ed copy.
struct IccBytes {
    JOCTET* data = nullptr;
    unsigned int size = 0;
};

int readIccProfile(Decoder& d, IccBytes& icc)
{
    if (setjmp(d.err.jump))
        return d.err.code;
    jpeg_read_icc_profile(&d.cinfo, &icc.data, &icc.size);
    return 0;
}

int readPixels(Decoder& d, Target& t)
{
    if (setjmp(d.err.jump))
        return d.err.code;
    jpeg_start_decompress(&d.cinfo);
    if (d.cinfo.quantize_colors) {
        t.paletteSize = d.cinfo.actual_number_of_colors;
        for (int i = 0; i < t.paletteSize; ++i)
            t.palette[i] = d.cinfo.colormap[0][i];
    }
    const bool cmyk = d.cinfo.out_color_space == JCS_CMYK;
    const bool inverted = d.cinfo.saw_Adobe_marker;
    JSAMPROW rows[kDecodeStripRows];
    while (d.cinfo.output_scanline < d.cinfo.output_height) {
        const JDIMENSION y = d.cinfo.output_scanline;
        const JDIMENSION first = t.reducer ? 0 : y;  // the strip is reused when reducing
        JDIMENSION n = 0;
        const int width = static_cast<int>(d.cinfo.output_width);
        if (cmyk) {
            rows[0] = t.cmykRow;
            n = jpeg_read_scanlines(&d.cinfo, rows, 1);
            if (n == 1 && t.colour)
                t.colour->convertRow(t.cmykRow, t.pixels + t.stride * first, width);
            else if (n == 1)
                cmykRowToRgb(t.cmykRow, t.pixels + t.stride * first, d.cinfo.output_width, inverted);
        } else {
            const JDIMENSION left = d.cinfo.output_height - y;
            const JDIMENSION wanted = left < JDIMENSION(kDecodeStripRows) ? left : JDIMENSION(kDecodeStripRows);
            for (JDIMENSION i = 0; i < wanted; ++i)
                rows[i] = t.pixels + t.stride * (first + i);
            n = jpeg_read_scanlines(&d.cinfo, rows, wanted);
            for (JDIMENSION i = 0; t.colour && i < n; ++i)
                t.colour->convertRow(rows[i], rows[i], width);
        }
        if (t.reducer) {
            for (JDIMENSION i = 0; i < n; ++i)
                t.reducer->addRow(t.pixels + t.stride * i);
        }
    }
    jpeg_finish_decompress(&d.cinfo);
    return 0;
}

class DecoderGuard {
public:
    explicit DecoderGuard(Decoder& d) : d_(&d) {}
    ~DecoderGuard() { destroy(); }
    DecoderGuard(DecoderGuard&& other) noexcept : d_(std::exchange(other.d_, nullptr)) {}
    DecoderGuard(const DecoderGuard&) = delete;
    DecoderGuard& operator=(const DecoderGuard&) = delete;
    // Destroys the decoder now, before the guard goes.
    void destroy()
    {
        if (d_)
            jpeg_destroy_decompress(&d_->cinfo);
        d_ = nullptr;
    }

private:
    Decoder* d_;
};

// The first Exif APP1 segment, or none.
jpeg_saved_marker_ptr exifMarkerOf(const jpeg_decompress_struct& cinfo)
{
    for (jpeg_saved_marker_ptr m = cinfo.marker_list; m; m = m->next) {
        if (m->marker == JPEG_APP0 + 1 && m->data_length >= 6 && std::memcmp(m->data, "Exif\0\0", 6) == 0)
            return m;
    }
    return nullptr;
}

struct FreeDeleter {
    void operator()(JOCTET* p) const { std::free(p); }
};

// Reads the embedded profile of a colour picture and decides how its rows
// reach sRGB. A profile that cannot be used counts as one warning (libjpeg
// has already counted a profile whose chunks do not fit together).
ColourPlan colourPlanOf(Decoder& d, DecoderGuard& guard, DecodedPhoto& result)
{
    ColourPlan plan;
    if (d.cinfo.out_color_space != JCS_RGB && d.cinfo.out_color_space != JCS_CMYK)
        return plan;  // greyscale stays as it is
    IccBytes icc;
    const long warningsBefore = d.err.pub.num_warnings;
    if (const int code = readIccProfile(d, icc)) {
        guard.destroy();
        throwDecodeError(code);
    }
    const std::unique_ptr<JOCTET, FreeDeleter> owned(icc.data);
    if (!icc.data) {
        if (d.err.pub.num_warnings != warningsBefore)
            result.colour = SourceColour::ProfileUnusable;
        return plan;
    }
    const DecodedSamples samples = d.cinfo.out_color_space == JCS_RGB ? DecodedSamples::Rgb
                                   : d.cinfo.saw_Adobe_marker         ? DecodedSamples::AdobeCmyk
                                                                      : DecodedSamples::Cmyk;
    try {
        plan = planColourConversion({icc.data, icc.size}, samples, static_cast<int>(d.cinfo.output_width));
    } catch (const std::bad_alloc&) {
        throw outOfResources();
    }
    if (plan.unusable) {
        result.colour = SourceColour::ProfileUnusable;
        ++d.err.pub.num_warnings;
    } else if (plan.srgb) {
        result.colour = SourceColour::Srgb;
    } else if (plan.conversion) {
        result.colour = SourceColour::ConvertedToSrgb;
        result.metadata.coloursConverted = true;
    }
    return plan;
}

// Creates the decompressor and reads the header with our settings; the
// guard destroys the decompressor however the caller leaves.
DecoderGuard startDecoder(Decoder& d, const std::uint8_t* data, std::size_t size)
{
    d.cinfo.err = jpeg_internal::installErrorManager(d.err);
    jpeg_create_decompress(&d.cinfo);
    DecoderGuard guard(d);
    if (const int code = readHeader(d, data, size)) {
        guard.destroy();
        throwDecodeError(code);
    }
    return guard;
}

}  // namespace

FrameShape readFrameShape(const std::uint8_t* data, std::size_t size)
{
    Decoder d{};
    DecoderGuard guard = startDecoder(d, data, size);
    return frameShapeOf(d.cinfo);
}

DecodedPhoto decodeJpeg(const std::uint8_t* data, std::size_t size, const ReductionPlan& plan, DecodeBudget& budget)
{
    refuseHeifAsJpeg({data, size});
    Decoder d{};
    DecoderGuard guard = startDecoder(d, data, size);

    const bool gray = d.cinfo.out_color_space == JCS_GRAYSCALE;
    const int width = static_cast<int>(d.cinfo.output_width);
    const int height = static_cast<int>(d.cinfo.output_height);
    // Refuse a giant bitmap before libjpeg allocates its own buffers for it.
    checkBitmapSize(d.cinfo.output_width, d.cinfo.output_height, gray ? 1 : 3);

    const PixelFormat format = gray ? PixelFormat::Gray8 : PixelFormat::Rgb24;
    DecodedPhoto result;
    if (const jpeg_saved_marker_ptr exif = exifMarkerOf(d.cinfo)) {
        result.orientation = exifOrientation(exif->data, exif->data_length);
        try {
            result.metadata.exif.assign(exif->data + 6, exif->data + exif->data_length);
        } catch (const std::bad_alloc&) {
            throw outOfResources();
        }
    }
    result.frame = {width, height};
    const std::optional<PictureSize> reduction = plan ? plan(result.orientation, width, height) : std::nullopt;

    // The whole decode's memory, judged from the header alone and reserved
    // from the run's budget before anything large is allocated; libjpeg's
    // own limit on its large buffers guards the estimate.
    const FrameShape shape = frameShapeOf(d.cinfo);
    const DecodeCost cost = decodeCost(shape, reduction, gray ? 1 : 3, kDecodeStripRows);
    checkDecodeCost(shape, cost, budget.total());
    const DecodeBudget::Reservation reservation = budget.reserve(cost.total());
    d.cinfo.mem->max_memory_to_use = static_cast<long>(budget.total());
    installScanLimit(d);
    ColourPlan colour = colourPlanOf(d, guard, result);

    std::vector<JSAMPLE> cmykRow;
    std::optional<BoxReducer> reducer;
    Picture strip;
    Target target{};
    try {
        if (d.cinfo.out_color_space == JCS_CMYK)
            cmykRow.resize(std::size_t(width) * 4);
    } catch (const std::bad_alloc&) {
        throw outOfResources();
    }
    if (reduction) {
        reducer.emplace(width, height, format, *reduction);
        strip = Picture::allocate(width, kDecodeStripRows, format);
        target = {strip.row(0), strip.stride(), &*reducer, cmykRow.data(), reducer->palette().data(), 0, nullptr};
    } else {
        result.picture = Picture::allocate(width, height, format);
        target = {result.picture.row(0),
                  result.picture.stride(),
                  nullptr,
                  cmykRow.data(),
                  result.picture.palette().data(),
                  0,
                  nullptr};
    }
    target.colour = colour.conversion ? &*colour.conversion : nullptr;

    if (const int code = readPixels(d, target)) {
        guard.destroy();
        throwDecodeError(code);
    }
    if (reducer) {
        result.picture = reducer->take();
        result.reduced = true;
    } else {
        result.picture.setPaletteSize(target.paletteSize);
    }
    result.warnings = static_cast<int>(d.err.pub.num_warnings);
    return result;
}

}  // namespace fotoschlank
