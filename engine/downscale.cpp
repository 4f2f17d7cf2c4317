#include "downscale.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace fotoschlank {

std::optional<PictureSize> scaledSize(int width, int height, int limit)
{
    const std::int64_t L = std::max(limit, 0);
    if (L >= width && L >= height)
        return std::nullopt;
    if (height > width)
        return PictureSize{static_cast<int>(std::int64_t{width} * L / height), static_cast<int>(L)};
    return PictureSize{static_cast<int>(L), static_cast<int>(std::int64_t{height} * L / width)};
}

namespace {

// One axis of the reduction from `from` to `to` pixels. In units where a
// source pixel is `to` long and a destination pixel `from` long, the overlaps
// are whole numbers, and the weights of each destination pixel add up to `from`.
struct Axis {
    std::vector<int> first;              // first source index of each destination pixel
    std::vector<int> count;              // how many source pixels it covers
    std::vector<std::uint32_t> weights;  // their overlaps, all destination pixels in a row
    std::vector<std::size_t> offset;     // where its weights start
};

Axis makeAxis(int from, int to)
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

// acc[k] += weight * sample[k]: the hot loop, kept simple for the vectoriser.
void accumulate(std::uint32_t* __restrict acc, const std::uint8_t* __restrict samples, std::size_t n,
                std::uint32_t weight)
{
    for (std::size_t k = 0; k < n; ++k)
        acc[k] += weight * samples[k];
}

}  // namespace

Picture boxReduce(const Picture& source, PictureSize size)
{
    Picture out = Picture::allocate(size.width, size.height, PixelFormat::Rgb24);
    if (out.empty() || source.empty())
        return out;

    const bool gray = source.format() == PixelFormat::Gray8;
    const int channels = gray ? 1 : 3;
    const int W = source.width(), H = source.height();
    const Axis ax = makeAxis(W, size.width);
    const Axis ay = makeAxis(H, size.height);

    // Column sums of the source rows under one destination row. Each is at
    // most 255 * H, and the final sums 255 * W * H, so 32 and 64 bits suffice.
    const std::size_t rowSamples = std::size_t(W) * channels;
    std::vector<std::uint32_t> acc(rowSamples);
    std::vector<std::uint8_t> greyRow(gray ? rowSamples : 0);
    const double divisor = double(W) * double(H);

    for (int y = 0; y < size.height; ++y) {
        std::fill(acc.begin(), acc.end(), 0u);
        const std::size_t wy0 = ay.offset[std::size_t(y)];
        for (int j = 0; j < ay.count[std::size_t(y)]; ++j) {
            const std::uint8_t* samples = source.row(ay.first[std::size_t(y)] + j);
            if (gray) {
                const auto& palette = source.palette();
                for (std::size_t k = 0; k < rowSamples; ++k)
                    greyRow[k] = palette[samples[k]];
                samples = greyRow.data();
            }
            accumulate(acc.data(), samples, rowSamples, ay.weights[wy0 + std::size_t(j)]);
        }

        std::uint8_t* dst = out.row(y);
        for (int x = 0; x < size.width; ++x, dst += 3) {
            const std::size_t wx0 = ax.offset[std::size_t(x)];
            const std::uint32_t* col = acc.data() + std::size_t(ax.first[std::size_t(x)]) * channels;
            std::uint64_t sum[3] = {0, 0, 0};
            for (int i = 0; i < ax.count[std::size_t(x)]; ++i, col += channels) {
                const std::uint64_t w = ax.weights[wx0 + std::size_t(i)];
                for (int c = 0; c < channels; ++c)
                    sum[c] += w * col[c];
            }
            // sum / (W * H) rounded half up; the double quotient of these
            // integers (below 2^41) can never cross a whole number wrongly.
            for (int c = 0; c < channels; ++c) {
                const double v = (double(sum[c]) + divisor / 2) / divisor;
                dst[c] = static_cast<std::uint8_t>(v);
            }
            if (gray)
                dst[1] = dst[2] = dst[0];
        }
    }
    return out;
}

}  // namespace fotoschlank
