#include "engine/downscale.h"

#include <algorithm>
#include <utility>

#include "platform/vector_clones.h"
#include "runtime/errors.h"

namespace fotoschlank {

namespace {

// The other side of a scaled picture: truncated, but never 0.
int shorterSide(int side, int limit, int longSide)
{
    return static_cast<int>(std::max<std::int64_t>(std::int64_t{side} * limit / longSide, 1));
}

}  // namespace

std::optional<PictureSize> scaledSize(int width, int height, int limit)
{
    if (limit < 1)
        throw pixelLimitTooSmall();
    if (limit >= width && limit >= height)
        return std::nullopt;
    if (height > width)
        return PictureSize{shorterSide(width, limit, height), limit};
    return PictureSize{limit, shorterSide(height, limit, width)};
}

namespace {

// The hot loops, kept simple for the vectoriser; with AVX2 where the CPU has
// it and the system can choose at load time.

// acc[k] += weight * sample[k]
FOTOSCHLANK_VECTOR_CLONES void accumulate(std::uint32_t* __restrict acc, const std::uint8_t* __restrict samples,
                                          std::size_t n, std::uint32_t weight)
{
    for (std::size_t k = 0; k < n; ++k)
        acc[k] += weight * samples[k];
}

// The first row of a destination row starts its sums afresh.
FOTOSCHLANK_VECTOR_CLONES void assign(std::uint32_t* __restrict acc, const std::uint8_t* __restrict samples,
                                      std::size_t n, std::uint32_t weight)
{
    for (std::size_t k = 0; k < n; ++k)
        acc[k] = weight * samples[k];
}

}  // namespace

// In units where a source pixel is `to` long and a destination pixel `from`
// long, the overlaps are whole numbers and those of each destination pixel
// add up to `from`.
BoxReducer::Axis BoxReducer::makeAxis(int from, int to)
{
    Axis a;
    a.first.resize(std::size_t(to));
    a.count.resize(std::size_t(to));
    a.offset.resize(std::size_t(to));
    const std::int64_t n = to, N = from;
    for (std::int64_t d = 0; d < n; ++d) {
        const std::int64_t begin = d * N, end = (d + 1) * N;
        const std::int64_t i0 = begin / n, i1 = (end + n - 1) / n;
        a.first[std::size_t(d)] = static_cast<int>(i0);
        a.count[std::size_t(d)] = static_cast<int>(i1 - i0);
        a.offset[std::size_t(d)] = a.weights.size();
        for (std::int64_t i = i0; i < i1; ++i) {
            const std::int64_t w = std::min((i + 1) * n, end) - std::max(i * n, begin);
            a.weights.push_back(static_cast<std::uint32_t>(w));
        }
    }
    return a;
}

BoxReducer::BoxReducer(int sourceWidth, int sourceHeight, PixelFormat sourceFormat, PictureSize size)
    : sourceWidth_(sourceWidth),
      sourceHeight_(sourceHeight),
      channels_(sourceFormat == PixelFormat::Gray8 ? 1 : 3),
      gray_(sourceFormat == PixelFormat::Gray8),
      out_(Picture::allocate(size.width, size.height, PixelFormat::Rgb24))
{
    if (out_.empty())
        return;
    ax_ = makeAxis(sourceWidth, size.width);
    ay_ = makeAxis(sourceHeight, size.height);
    // Column sums: at most 255 * H each, so 32 bits suffice.
    const std::size_t samples = std::size_t(sourceWidth) * std::size_t(channels_);
    acc_[0].resize(samples);
    acc_[1].resize(samples);
    if (gray_)
        greyRow_.resize(samples);
}

void BoxReducer::addRow(const std::uint8_t* row)
{
    const int j = nextRow_++;
    if (out_.empty())
        return;
    if (gray_) {
        for (std::size_t k = 0; k < greyRow_.size(); ++k)
            greyRow_[k] = palette_[row[k]];
        row = greyRow_.data();
    }
    // A source row lies under at most two destination rows.
    for (int y = pendingRow_; y < pendingRow_ + 2 && y < out_.height(); ++y) {
        const int first = ay_.first[std::size_t(y)];
        if (j < first || j >= first + ay_.count[std::size_t(y)])
            continue;
        const std::uint32_t weight = ay_.weights[ay_.offset[std::size_t(y)] + std::size_t(j - first)];
        (j == first ? assign : accumulate)(acc_[y & 1].data(), row, acc_[y & 1].size(), weight);
    }
    while (pendingRow_ < out_.height() &&
           j + 1 >= ay_.first[std::size_t(pendingRow_)] + ay_.count[std::size_t(pendingRow_)])
        gray_ ? finishRow<1>(pendingRow_++) : finishRow<3>(pendingRow_++);
}

template <int Channels>
void BoxReducer::finishRow(int y)
{
    const std::vector<std::uint32_t>& acc = acc_[y & 1];
    // sum / (W * H) rounded half up. The sums stay below 2^41, and the double
    // quotient of such integers never lands on the wrong side of a whole number.
    const double divisor = double(sourceWidth_) * double(sourceHeight_);
    const double half = divisor / 2;
    std::uint8_t* dst = out_.row(y);
    for (int x = 0; x < out_.width(); ++x, dst += 3) {
        const std::size_t w0 = ax_.offset[std::size_t(x)];
        const std::uint32_t* col = acc.data() + std::size_t(ax_.first[std::size_t(x)]) * Channels;
        std::uint64_t sum[Channels] = {};
        for (int i = 0; i < ax_.count[std::size_t(x)]; ++i, col += Channels) {
            const std::uint64_t w = ax_.weights[w0 + std::size_t(i)];
            for (int c = 0; c < Channels; ++c)
                sum[c] += w * col[c];
        }
        for (int c = 0; c < Channels; ++c)
            dst[c] = static_cast<std::uint8_t>((double(sum[c]) + half) / divisor);
        if constexpr (Channels == 1)
            dst[1] = dst[2] = dst[0];
    }
}

Picture boxReduce(const Picture& source, PictureSize size)
{
    BoxReducer reducer(source.width(), source.height(), source.format(), size);
    reducer.palette() = source.palette();
    if (!source.empty())
        for (int y = 0; y < source.height(); ++y)
            reducer.addRow(source.row(y));
    return reducer.take();
}

}  // namespace fotoschlank
