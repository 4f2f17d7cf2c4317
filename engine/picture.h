// A decoded or scaled picture: rows of 24-bit RGB (red, green, blue in that
// order) or of 8-bit indices into a grey palette, top row first, rows packed
// without padding. Width and height are int; byte counts and offsets are
// computed in size_t, so that no product of the sides overflows.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace fotoschlank {

enum class PixelFormat { Rgb24, Gray8 };

// Bitmaps above this many bytes are refused as the system would refuse them.
inline constexpr std::int64_t kMaxBitmapBytes = std::int64_t{1} << 31;

class Picture {
public:
    Picture() = default;

    // Uninitialised pixels of the given size. Throws EOutOfResources
    // "Systemressourcen erschöpft." above kMaxBitmapBytes or when the memory
    // cannot be had. A side of 0 gives an empty picture.
    static Picture allocate(int width, int height, PixelFormat format);

    int width() const { return width_; }
    int height() const { return height_; }
    PixelFormat format() const { return format_; }
    int bytesPerPixel() const { return format_ == PixelFormat::Rgb24 ? 3 : 1; }
    std::size_t stride() const { return std::size_t(width_) * bytesPerPixel(); }
    bool empty() const { return width_ == 0 || height_ == 0; }

    std::uint8_t* row(int y) { return pixels_.get() + stride() * std::size_t(y); }
    const std::uint8_t* row(int y) const { return pixels_.get() + stride() * std::size_t(y); }

    // Grey level of each palette index (Gray8 only).
    std::array<std::uint8_t, 256>& palette() { return palette_; }
    const std::array<std::uint8_t, 256>& palette() const { return palette_; }
    int paletteSize() const { return paletteSize_; }
    void setPaletteSize(int size) { paletteSize_ = size; }

private:
    int width_ = 0;
    int height_ = 0;
    PixelFormat format_ = PixelFormat::Rgb24;
    std::unique_ptr<std::uint8_t[]> pixels_;
    std::array<std::uint8_t, 256> palette_{};
    int paletteSize_ = 0;
};

// Throws EOutOfResources when a bitmap of this size would be refused.
void checkBitmapSize(std::int64_t width, std::int64_t height, int bytesPerPixel);

}  // namespace fotoschlank
