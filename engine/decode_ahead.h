// Reading and decoding the next file of a run on a second thread while the
// current one is scaled, encoded and written. Nothing of it shows before the
// next file's turn: there its steps are taken as if nothing had been done
// ahead, and only their result is taken from the work ahead when it was made
// from the same file, unchanged since, and for the same early pixel limit.
// Any failure ahead is forgotten; the step that failed runs again at the
// file's turn and fails there by itself. Nothing ahead writes a file.
//
// The decode ahead reserves its cost in the run's decode budget like any
// other. The picture it leaves waits outside the budget, as the current
// file's picture does: holding a share for it could make a decode of the
// current file wait for a share that only its own end gives back.
#pragma once

#include <atomic>
#include <cstdint>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/shrink_stages.h"
#include "engine/source_file.h"

namespace fotoschlank {

class DecodeAhead final : public SourceDecoding {
public:
    DecodeAhead() = default;
    ~DecodeAhead() override { discard(); }
    DecodeAhead(const DecodeAhead&) = delete;
    DecodeAhead& operator=(const DecodeAhead&) = delete;

    // The source of the file after the current one, or nothing after the
    // last; told before the current file is shrunk.
    void setNext(std::optional<std::string> source) { next_ = std::move(source); }

    // Drops the work ahead, waiting for a decode under way to give up, and
    // forgets the run's numbers; for the end of a run, however it ends.
    void discard() noexcept;

    // Whether work ahead is under way or waiting for its file's turn.
    bool holdsWork() const { return ahead_.valid(); }
    // How many files took their decoded picture from the work ahead.
    int decodesTaken() const { return decodesTaken_; }

    SourceBytes read(const std::string& source) override;
    DecodedJpeg decode(const std::vector<std::uint8_t>& bytes, std::optional<int> earlyLimit) override;
    DecodedJpeg decodeHeic(const std::vector<std::uint8_t>& bytes, std::optional<int> earlyLimit) override;
    void sourceDone(std::int64_t copyTarget) override;

    // What was done ahead for one source.
    struct Work {
        platform::FileStatus status;  // of the source as it was read
        SourceBytes read;
        std::optional<int> earlyLimit;
        std::optional<DecodedJpeg> decoded;  // nothing when it looked like a copy
    };

private:
    void dropAhead() noexcept;

    std::optional<std::string> next_;
    // The early limit read for the latest decoded file: the work ahead decodes
    // with it. Nothing until a file of the run was decoded.
    std::optional<std::optional<int>> lastEarlyLimit_;

    std::string aheadSource_;
    std::future<Work> ahead_;
    std::shared_ptr<std::atomic<bool>> cancelled_;
    std::optional<Work> taken_;  // the current file's work ahead, between read and decode
    int decodesTaken_ = 0;
};

}  // namespace fotoschlank
