/*
 * Finds a JPEG's pixel size by walking its markers in a state machine that steps over the data of
 * other segments. The state lives in the scanner's members, so a marker, length or frame header
 * may be split between two calls of feed. readJpegFrameSize reads the file in blocks of up to 4096
 * bytes and stops as soon as the scanner has reached Found or None.
 */
#include "engine/jpeg_header.h"

#include <algorithm>

#include "platform/readable_file.h"

namespace fotoschlank {

namespace {

bool isFrameHeader(std::uint8_t m)
{
    return m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC;
}

}  // namespace

void FrameSizeScanner::feed(std::span<const std::uint8_t> bytes)
{
    for (std::size_t i = 0; i < bytes.size() && !finished(); ++i) {
        const std::uint8_t b = bytes[i];
        switch (state_) {
        case State::Soi0:
            state_ = b == 0xFF ? State::Soi1 : State::None;
            break;
        case State::Soi1:
            state_ = b == 0xD8 ? State::BetweenSegments : State::None;
            break;
        case State::BetweenSegments:  // stray bytes between segments
            if (b == 0xFF)
                state_ = State::Marker;
            break;
        case State::Marker:
            if (b == 0xFF)  // fill bytes
                break;
            if (b == 0xD9 || b == 0xDA)
                state_ = State::None;
            else if (b == 0x01 || (b >= 0xD0 && b <= 0xD7))
                state_ = State::BetweenSegments;  // no length field
            else {
                frameMarker_ = isFrameHeader(b);
                state_ = State::Length0;
            }
            break;
        case State::Length0:
            lengthHigh_ = b;
            state_ = State::Length1;
            break;
        case State::Length1: {
            const std::uint32_t length = lengthHigh_ << 8 | b;
            // The length counts its own two bytes; a frame header needs five more, for the sample
            // precision, height and width.
            if (length < 2 || (frameMarker_ && length < 7)) {
                state_ = State::None;
            } else if (frameMarker_) {
                have_ = 0;
                state_ = State::Frame;
            } else {
                remaining_ = length - 2;
                state_ = remaining_ == 0 ? State::BetweenSegments : State::Skip;
            }
            break;
        }
        case State::Skip: {
            // remaining_ is at least 1 here, so n is too. The loop's ++i passes the last skipped
            // byte: with i at 10 and n = 5, i becomes 14 and the next byte looked at is 15.
            const std::size_t n = std::min<std::size_t>(remaining_, bytes.size() - i);
            remaining_ -= static_cast<std::uint32_t>(n);
            i += n - 1;
            if (remaining_ == 0)
                state_ = State::BetweenSegments;
            break;
        }
        case State::Frame:
            frame_[have_++] = b;
            if (have_ == 5)
                state_ = State::Found;
            break;
        case State::Found:
        case State::None:
            break;
        }
    }
}

std::optional<PictureSize> FrameSizeScanner::size() const
{
    if (state_ != State::Found)
        return std::nullopt;
    // frame_[0] is the sample precision; height comes before width, high byte first: 0F C0 gives
    // 15 * 256 + 192 = 4032.
    return PictureSize{frame_[3] << 8 | frame_[4], frame_[1] << 8 | frame_[2]};
}

std::optional<PictureSize> readJpegFrameSize(const std::string& path)
{
    platform::ReadableFile file;
    if (!file.open(path))
        return std::nullopt;
    FrameSizeScanner scanner;
    std::uint8_t buffer[4096];
    while (!scanner.finished()) {
        const auto n = file.read(buffer, sizeof buffer);
        // The scanner is still undecided here, so a read error and the end of the file both give
        // no size.
        if (!n || *n == 0)
            break;
        scanner.feed(std::span(buffer, *n));
    }
    return scanner.size();
}

}  // namespace fotoschlank
