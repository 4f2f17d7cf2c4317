// The frame size of a JPEG file, read cheaply from its markers without
// decoding anything (for listings and reports).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "engine/picture_size.h"

namespace fotoschlank {

// Finds the first frame header (SOF0..SOF15 except DHT, JPG and DAC) in bytes
// given piece by piece, as they are read or written.
class FrameSizeScanner {
public:
    void feed(std::span<const std::uint8_t> bytes);
    // Whether more bytes can change nothing.
    bool finished() const { return state_ == State::Found || state_ == State::None; }
    // The frame size once found; nothing before, and when there is none
    // before the first scan.
    std::optional<PictureSize> size() const;

private:
    enum class State { Soi0, Soi1, BetweenSegments, Marker, Length0, Length1, Skip, Frame, Found, None };
    State state_ = State::Soi0;
    bool frameMarker_ = false;
    std::uint32_t lengthHigh_ = 0;
    std::uint32_t remaining_ = 0;
    std::uint8_t frame_[5] = {};
    int have_ = 0;
};

// Width and height of the first frame header, or nothing when the file
// cannot be read or holds no frame header before its first scan. Never
// throws.
std::optional<PictureSize> readJpegFrameSize(const std::string& path);

}  // namespace fotoschlank
