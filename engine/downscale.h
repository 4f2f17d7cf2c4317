// Scaling a picture down to the pixel limit: the size rules of the window's
// scaler and an area-averaging (box) reduction.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/picture.h"
#include "engine/picture_size.h"

namespace fotoschlank {

// The new size for a picture of width x height under the pixel limit, or
// nothing when it stays as it is (both sides within the limit). Portrait
// pictures get the limit as height, others as width; the other side is
// truncated, never rounded, except that a side truncated to 0 becomes 1, so
// that every scaled picture can be encoded. Products are 64-bit. Throws
// EPixelLimitError for a limit below 1.
std::optional<PictureSize> scaledSize(int width, int height, int limit);

// The box reduction fed one source row at a time, top first, so that a
// decoder can hand over its rows as they come without a full-size bitmap.
// Each destination pixel is the mean of the source area that maps onto it,
// partly covered pixels weighted by their share, rounded to the nearest
// value; all sums are exact integers. The result is Rgb24 (a grey source
// gives grey pixels). Both new sides must be at most the old ones.
class BoxReducer {
public:
    BoxReducer(int sourceWidth, int sourceHeight, PixelFormat sourceFormat, PictureSize size);

    // Grey level of each index of a Gray8 source; fill before the first row.
    std::array<std::uint8_t, 256>& palette() { return palette_; }

    void addRow(const std::uint8_t* row);

    // The reduced picture, once every source row has been added.
    Picture take() { return std::move(out_); }

private:
    struct Axis {
        std::vector<int> first;              // first source index of each destination pixel
        std::vector<int> count;              // how many source pixels it covers
        std::vector<std::uint32_t> weights;  // their overlaps, destination by destination
        std::vector<std::size_t> offset;     // where the weights of each start
    };
    static Axis makeAxis(int from, int to);
    template <int Channels>
    void finishRow(int y);

    int sourceWidth_;
    int sourceHeight_;
    int channels_;
    bool gray_;
    Axis ax_;
    Axis ay_;
    std::array<std::uint8_t, 256> palette_{};
    std::vector<std::uint32_t> acc_[2];  // column sums of destination rows y and y + 1
    std::vector<std::uint8_t> greyRow_;
    int nextRow_ = 0;     // index of the next source row
    int pendingRow_ = 0;  // destination row not yet finished
    Picture out_;
};

// The whole picture through a BoxReducer. A side of 0 gives an empty picture.
Picture boxReduce(const Picture& source, PictureSize size);

}  // namespace fotoschlank
