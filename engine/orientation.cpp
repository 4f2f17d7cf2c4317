#include "orientation.h"

#include <cstring>
#include <utility>

namespace fotoschlank {

namespace {

// Shown pixel (x, y) comes from stored pixel (sx, sy); the destination is
// walked row by row so that writes stay sequential.
template <int Bpp>
void transform(const Picture& in, Picture& out, int orientation)
{
    const int W = in.width(), H = in.height();
    for (int y = 0; y < out.height(); ++y) {
        std::uint8_t* dst = out.row(y);
        for (int x = 0; x < out.width(); ++x, dst += Bpp) {
            int sx = x, sy = y;
            switch (orientation) {
            case 2: sx = W - 1 - x; break;
            case 3: sx = W - 1 - x; sy = H - 1 - y; break;
            case 4: sy = H - 1 - y; break;
            case 5: sx = y; sy = x; break;
            case 6: sx = y; sy = H - 1 - x; break;
            case 7: sx = W - 1 - y; sy = H - 1 - x; break;
            case 8: sx = W - 1 - y; sy = x; break;
            default: break;
            }
            std::memcpy(dst, in.row(sy) + std::size_t(sx) * Bpp, Bpp);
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
