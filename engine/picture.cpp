#include "engine/picture.h"

#include <new>

#include "runtime/errors.h"

namespace fotoschlank {

void checkBitmapSize(std::int64_t width, std::int64_t height, int bytesPerPixel)
{
    if (width < 0 || height < 0 || width * height * bytesPerPixel > kMaxBitmapBytes)
        throw outOfResources();
}

Picture Picture::allocate(int width, int height, PixelFormat format)
{
    Picture p;
    p.format_ = format;
    checkBitmapSize(width, height, p.bytesPerPixel());
    p.width_ = width;
    p.height_ = height;
    const std::size_t bytes = p.stride() * std::size_t(height);
    try {
        // Every byte is written by the decoder or the scaler: no need to clear.
        p.pixels_ = std::make_unique_for_overwrite<std::uint8_t[]>(bytes == 0 ? 1 : bytes);
    } catch (const std::bad_alloc&) {
        throw outOfResources();
    }
    return p;
}

}  // namespace fotoschlank
