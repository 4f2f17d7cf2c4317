#include "engine/orientation.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace fotoschlank {

namespace {

// Shown pixel (x, y) is stored pixel origin + x * stepX + y * stepY (in
// bytes); the destination is walked row by row so that writes stay sequential.
template <int Bpp>
void transform(const Picture& in, Picture& out, int orientation)
{
    const std::ptrdiff_t px = Bpp, row = static_cast<std::ptrdiff_t>(in.stride());
    const std::ptrdiff_t right = (in.width() - 1) * px, bottom = (in.height() - 1) * row;
    std::ptrdiff_t origin = 0, stepX = px, stepY = row;
    // One case a line reads as the table it is.
    // clang-format off
    switch (orientation) {
    case 2: origin = right;          stepX = -px;  stepY = row;  break;
    case 3: origin = right + bottom; stepX = -px;  stepY = -row; break;
    case 4: origin = bottom;         stepX = px;   stepY = -row; break;
    case 5: origin = 0;              stepX = row;  stepY = px;   break;
    case 6: origin = bottom;         stepX = -row; stepY = px;   break;
    case 7: origin = right + bottom; stepX = -row; stepY = -px;  break;
    case 8: origin = right;          stepX = row;  stepY = -px;  break;
    default:
        break;
    }
    // clang-format on
    const std::uint8_t* base = in.row(0) + origin;
    // Tiles keep the column-wise reads of a quarter turn within the cache.
    constexpr int kTile = 64;
    for (int ty = 0; ty < out.height(); ty += kTile) {
        const int yEnd = std::min(ty + kTile, out.height());
        for (int tx = 0; tx < out.width(); tx += kTile) {
            const int xEnd = std::min(tx + kTile, out.width());
            for (int y = ty; y < yEnd; ++y) {
                std::uint8_t* dst = out.row(y) + std::ptrdiff_t(tx) * Bpp;
                const std::uint8_t* src = base + y * stepY + tx * stepX;
                for (int x = tx; x < xEnd; ++x, dst += Bpp, src += stepX)
                    std::memcpy(dst, src, Bpp);
            }
        }
    }
}

}  // namespace

bool swapsSides(int orientation)
{
    return orientation >= 5 && orientation <= 8;
}

Picture orient(Picture picture, int orientation)
{
    if (orientation < 2 || orientation > 8)
        return picture;
    const bool swap = swapsSides(orientation);
    Picture out = Picture::allocate(swap ? picture.height() : picture.width(),
                                    swap ? picture.width() : picture.height(), picture.format());
    out.palette() = picture.palette();
    out.setPaletteSize(picture.paletteSize());
    if (!out.empty()) {
        if (picture.format() == PixelFormat::Rgb24)
            transform<3>(picture, out, orientation);
        else
            transform<1>(picture, out, orientation);
    }
    return out;
}

}  // namespace fotoschlank
