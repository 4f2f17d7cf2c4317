/*
 * Decodes the primary image of a HEIC/HEIF file in memory into an Rgb24 picture through the loaded
 * libheif functions. decodeHeic() first settles the declared size, the shape of the coded data and
 * the cost in memory, and reserves that cost; only then does it fetch metadata, colour description
 * and pixels. The description becomes a colour plan before decoding, and the plan's conversion is
 * applied row by row while copying out of libheif's image. Broken files end in EHEIC and exceeded
 * limits in outOfResources(), whereas an unusable profile only adds a warning.
 */
#include "engine/formats/heic_decode.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <optional>
#include <utility>

#include "engine/colour_conversion.h"
#include "engine/formats/heif_layout.h"
#include "engine/formats/libheif_functions.h"
#include "engine/formats/nclx_profile.h"
#include "runtime/errors.h"

namespace fotoschlank {

namespace {

// libheif's objects, each released by its own function of the loaded library.
template <typename T, typename Release>
std::unique_ptr<T, Release> owned(T* object, Release release)
{
    // unique_ptr does not call its deleter on null, so a failed allocation can be wrapped first
    // and tested afterwards.
    return std::unique_ptr<T, Release>(object, release);
}

// What the user reads for libheif's error, by its kind.
const char* germanText(const heif_error& error)
{
    switch (error.code) {
    case heif_error_Unsupported_filetype:
        return "Die Datei ist kein HEIC/HEIF-Bild";
    case heif_error_Unsupported_feature:
        return "Diese Art von HEIC/HEIF-Bild wird nicht unterstützt";
    case heif_error_Decoder_plugin_error:
        return "Die Bilddaten sind beschädigt";
    default:
        return "Die Datei ist beschädigt oder kein HEIC/HEIF-Bild";
    }
}

void check(const heif_error& error)
{
    if (error.code == heif_error_Ok)
        return;
    // The subcode is tested by itself, so exceeding one of libheif's limits counts as a lack of
    // resources under any main code, not as a damaged file.
    if (error.code == heif_error_Memory_allocation_error || error.subcode == heif_suberror_Security_limit_exceeded)
        throw outOfResources();
    throw EHEIC(error.code, error.subcode, germanText(error));
}

// libheif's default limit of a picture's side.
constexpr std::int64_t kLibheifSideLimit = 32768;

// Only libde265: the Windows build carries no other decoder, and the two
// systems decode the same files.
constexpr const char* kDecoder = "libde265";

// The file's Exif, as the TIFF structure; empty without one.
std::vector<std::uint8_t> exifOf(const LibheifFunctions& heif, const heif_image_handle* handle)
{
    heif_item_id id = 0;
    // There is room for one ID, so a single Exif block is used even if the file has several.
    // Failures here give an empty result and not an exception: the picture can be shown without
    // its metadata.
    if (heif.image_handle_get_list_of_metadata_block_IDs(handle, "Exif", &id, 1) < 1)
        return {};
    const std::size_t size = heif.image_handle_get_metadata_size(handle, id);
    std::vector<std::uint8_t> block(size);
    if (heif.image_handle_get_metadata(handle, id, block.data()).code != heif_error_Ok)
        return {};
    return tiffOfHeifExif(block);
}

// The profile the pixels come with: the file's ICC profile, else its nclx
// colour description as one; nothing for no description at all.
struct Description {
    std::vector<std::uint8_t> icc;
    // Tells a description that cannot be used from none at all: both lead to unconverted samples,
    // but only this one adds a warning.
    bool unusable = false;
};

Description descriptionOf(const LibheifFunctions& heif, const heif_image_handle* handle)
{
    Description description;
    if (const std::size_t size = heif.image_handle_get_raw_color_profile_size(handle); size > 0) {
        description.icc.resize(size);
        // A profile that is announced but cannot be fetched is unusable; the nclx description is
        // not tried in its place.
        if (heif.image_handle_get_raw_color_profile(handle, description.icc.data()).code != heif_error_Ok) {
            description.icc.clear();
            description.unusable = true;
        }
        return description;
    }
    heif_color_profile_nclx* raw = nullptr;
    // Failure here means that the file describes no colours, so it gives no warning.
    if (heif.image_handle_get_nclx_color_profile(handle, &raw).code != heif_error_Ok || !raw)
        return description;
    // Owned at once, so that it is freed even if building the profile throws.
    const auto nclx = owned(raw, heif.nclx_color_profile_free);
    NclxProfile profile = profileOfNclx(
        {nclx->color_primaries, nclx->transfer_characteristics, nclx->color_primary_red_x, nclx->color_primary_red_y,
         nclx->color_primary_green_x, nclx->color_primary_green_y, nclx->color_primary_blue_x,
         nclx->color_primary_blue_y, nclx->color_primary_white_x, nclx->color_primary_white_y});
    description.unusable = profile.colours == NclxColours::Unusable;
    description.icc = std::move(profile.icc);
    return description;
}

// Besides returning the plan, records its outcome in `result`: the colour state, the warning count
// and whether the metadata must speak of converted colours. The two have to agree, as the rows are
// later converted by the plan alone.
ColourPlan colourPlanOf(const Description& description, int width, DecodedPhoto& result)
{
    ColourPlan plan;
    if (description.unusable) {
        result.colour = SourceColour::ProfileUnusable;
        ++result.warnings;
        return plan;
    }
    if (description.icc.empty())
        return plan;
    plan = planColourConversion(description.icc, DecodedSamples::Rgb, width);
    if (plan.unusable) {
        result.colour = SourceColour::ProfileUnusable;
        ++result.warnings;
    } else if (plan.srgb) {
        result.colour = SourceColour::Srgb;
    } else if (plan.conversion) {
        result.colour = SourceColour::ConvertedToSrgb;
        result.metadata.coloursConverted = true;
    }
    return plan;
}

}  // namespace

std::vector<std::uint8_t> tiffOfHeifExif(std::span<const std::uint8_t> block)
{
    constexpr std::size_t kOffsetField = 4;
    if (block.size() < kOffsetField)
        return {};
    // The first four bytes, big-endian, say how many bytes to skip after them. With 00 00 00 06,
    // "Exif\0\0" and then "II*\0", the result starts at "II*\0".
    const std::uint32_t offset = std::uint32_t(block[0]) << 24 | std::uint32_t(block[1]) << 16 |
                                 std::uint32_t(block[2]) << 8 | std::uint32_t(block[3]);
    std::span<const std::uint8_t> tiff = block.subspan(kOffsetField);
    // An offset equal to the size is allowed and gives an empty result; a larger one would make
    // subspan() undefined.
    if (offset > tiff.size())
        return {};
    tiff = tiff.subspan(offset);
    // Some writers keep the JPEG segment's "Exif\0\0" before the TIFF header.
    constexpr std::uint8_t kExifHeader[] = {'E', 'x', 'i', 'f', 0, 0};
    if (tiff.size() >= sizeof kExifHeader && std::memcmp(tiff.data(), kExifHeader, sizeof kExifHeader) == 0)
        tiff = tiff.subspan(sizeof kExifHeader);
    return {tiff.begin(), tiff.end()};
}

std::int64_t heicDecodeCost(const HeifDecodeShape& shape)
{
    // Planes scale with the bytes a sample takes and with the chroma kept.
    const auto scaled = [&](std::int64_t pixels, std::int64_t bytesPerPixel) {
        // The cap of a 64th of the range leaves room to add the two scaled terms at the end
        // without overflow. The comparison divides, so the product is formed only when it fits.
        const std::int64_t most = std::numeric_limits<std::int64_t>::max() / 64;
        const std::int64_t factor = bytesPerPixel * shape.bytesPerSample * shape.planeQuarterBytes;
        // Six quarter bytes are the unit: with one byte per sample and planeQuarterBytes of 6 the
        // cost is pixels * bytesPerPixel, with 12 it is twice that.
        return pixels > most / factor ? most : pixels * factor / 6;
    };
    // No more decoders are counted than there are images to decode or threads allowed; below, at
    // least one is, so that a count of 0 doesn't make the coded data free.
    const std::int64_t decoders = std::min(shape.codedImages, kHeifDecodeThreads);
    const std::int64_t coded =
        std::min<std::int64_t>(std::int64_t{1} << 40, shape.largestCodedPixels * std::max(1, shape.codedPictures) *
                                                          std::max<std::int64_t>(decoders, 1));
    // Added, not the larger of the two, because decoder memory and the finished picture can exist
    // at the same time.
    return scaled(coded, kHevcDecoderBytesPerPixel) + scaled(shape.canvasPixels, kHeicPictureBytesPerPixel);
}

constexpr const char* kSizeNotAsDeclared = "Die Bildgröße stimmt nicht mit der angegebenen überein";

DecodedPhoto decodeHeic(const std::uint8_t* data, std::size_t size, DecodeBudget& budget)
{
    const LibheifFunctions& heif = libheif();
    try {
        // Declared before the handle, the options and the image, so it is released after all of
        // them.
        const auto context = owned(heif.context_alloc(), heif.context_free);
        if (!context)
            throw outOfResources();
        // libheif's own limit of a side, never above its default.
        heif.context_set_maximum_image_size_limit(
            context.get(), static_cast<int>(std::clamp<std::int64_t>(budget.total() / kHeicPictureBytesPerPixel, 1,
                                                                     kLibheifSideLimit)));
        heif.context_set_max_decoding_threads(context.get(), kHeifDecodeThreads);
        // libheif reads straight from `data`, which has to stay valid and unchanged as long as the
        // context lives, that is until this function ends.
        check(heif.context_read_from_memory_without_copy(context.get(), data, size, nullptr));
        heif_image_handle* rawHandle = nullptr;
        check(heif.context_get_primary_image_handle(context.get(), &rawHandle));
        const auto handle = owned(rawHandle, heif.image_handle_release);

        // The declared size, after the transformations, and what will really
        // be decoded, judged before anything is.
        const std::int64_t width = heif.image_handle_get_width(handle.get());
        const std::int64_t height = heif.image_handle_get_height(handle.get());
        if (width < 1 || height < 1)
            throw EHEIC(heif_error_Invalid_input, 0, germanText({heif_error_Invalid_input, {}, nullptr}));
        // Both sides are 64-bit here: 50000 x 50000 is 2500000000, which would overflow an int.
        if (width * height > kMaxFramePixels)
            throw outOfResources();
        checkBitmapSize(width, height, 3);
        // Taken from the file's bytes because the declared size alone does not bound the work: a
        // small picture may be cropped from much larger coded images.
        std::optional<HeifDecodeShape> shape = heifDecodeShape({data, size});
        if (!shape)
            throw EHEIC(heif_error_Invalid_input, 0, "Die Größe der Bilddaten lässt sich nicht bestimmen");
        if (shape->largestCodedPixels > kMaxFramePixels || shape->canvasPixels > kMaxFramePixels)
            throw outOfResources();
        if (shape->tileNotAsDeclared)
            throw EHEIC(heif_error_Invalid_input, 0, kSizeNotAsDeclared);
        // The picture allocated below has the declared size, so the cost must cover that even
        // where the canvas is smaller.
        shape->canvasPixels = std::max(shape->canvasPixels, width * height);
        const std::int64_t cost = heicDecodeCost(*shape);
        // A cost above the whole budget could not be met however much other work gives back.
        if (cost > budget.total())
            throw outOfResources();
        // A named object, so that the reservation lasts through decoding and copying; a temporary
        // would be gone at the end of this line.
        const DecodeBudget::Reservation reservation = budget.reserve(cost);

        DecodedPhoto result;
        result.metadata.exif = exifOf(heif, handle.get());
        ColourPlan colour = colourPlanOf(descriptionOf(heif, handle.get()), static_cast<int>(width), result);

        const auto options = owned(heif.decoding_options_alloc(), heif.decoding_options_free);
        if (!options)
            throw outOfResources();
        // libheif applies turns and crops itself, so the pixels arrive upright in the declared
        // size and result.orientation stays at 1. Turning them again by the Exif tag would be
        // wrong.
        options->ignore_transformations = 0;
        // Sources with more than 8 bits per sample are brought down to 8, which the check after
        // decoding relies on.
        options->convert_hdr_to_8bit = 1;
        options->decoder_id = kDecoder;
        heif_image* rawImage = nullptr;
        check(heif.decode_image(handle.get(), &rawImage, heif_colorspace_RGB, heif_chroma_interleaved_RGB,
                                options.get()));
        const auto image = owned(rawImage, heif.image_release);

        int stride = 0;
        // Rows in libheif's image may be padded, so they are found by `stride` and not by width *
        // 3.
        const std::uint8_t* plane = heif.image_get_plane_readonly(image.get(), heif_channel_interleaved, &stride);
        // A picture of another size than declared would not be the one the budget was reserved for.
        if (!plane || heif.image_get_width(image.get(), heif_channel_interleaved) != width ||
            heif.image_get_height(image.get(), heif_channel_interleaved) != height ||
            heif.image_get_bits_per_pixel_range(image.get(), heif_channel_interleaved) != 8)
            throw EHEIC(heif_error_Invalid_input, 0, kSizeNotAsDeclared);

        result.picture = Picture::allocate(static_cast<int>(width), static_cast<int>(height), PixelFormat::Rgb24);
        result.frame = {static_cast<int>(width), static_cast<int>(height)};
        std::optional<ColourConversion> conversion = std::move(colour.conversion);
        for (int y = 0; y < height; ++y) {
            // Multiplied as size_t: a stride of 90000 times row 30000 is 2700000000, too much for
            // an int.
            const std::uint8_t* in = plane + std::size_t(stride) * std::size_t(y);
            if (conversion)
                conversion->convertRow(in, result.picture.row(y), static_cast<int>(width));
            else
                std::memcpy(result.picture.row(y), in, result.picture.stride());
        }
        return result;
    } catch (const std::bad_alloc&) {
        // Covers the vectors and other allocations made above, so running out of memory looks the
        // same to the caller whether it happens here or inside libheif.
        throw outOfResources();
    }
}

}  // namespace fotoschlank
