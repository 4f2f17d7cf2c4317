// What the tool prints: one tab-separated line per file on stdout, and a
// progress line on stderr that is redrawn in place when stderr is a terminal.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "engine/picture_size.h"
#include "engine/shrink.h"

namespace fotoschlank::cli {

// The result of one file: the engine's result, or the message of its failure.
struct FileOutcome {
    std::optional<ShrinkResult> result;
    std::optional<PictureSize> copiedFrame;  // a copy's frame size, read from the bytes written
    std::string error;

    bool failed() const { return !result; }
};

// Tab, newline, carriage return and backslash written as \t, \n, \r and \\,
// so that every file stays on one line with a fixed number of fields.
std::string escapeField(std::string_view text);

// "NAME\tneu kodiert\tQ\tBYTES\tWxH", "NAME\tkopiert\t-\tBYTES\tWxH" (or "-"
// in place of WxH when the copy holds no readable frame header) or
// "NAME\tFehler\tMELDUNG", without the line end. A sixth field holds the
// notes, when there are any: "über der Zielgröße" (even quality 1 missed the
// target), "Warnungen: N" and "Metadaten weggelassen (kein Platz)", joined by
// "; ".
std::string formatLine(std::string_view name, const FileOutcome& outcome);

// What a run did, counted for its closing line.
struct RunTally {
    std::size_t files = 0;
    std::size_t reencoded = 0;
    std::size_t aboveTarget = 0;  // among the re-encoded
    std::size_t copied = 0;
    std::size_t failed = 0;
    std::uint64_t outputBytes = 0;  // of the files written

    void add(const FileOutcome& outcome);
};

// "N Dateien: A neu kodiert (B über der Zielgröße), C kopiert, D Fehler;
// Ausgaben zusammen 1,7 MB", with ", F Ordner nicht bearbeitet" before the
// size when folders of a tree failed.
std::string summaryLine(const RunTally& tally, std::size_t failedFolders = 0);

// "Bin am Arbeiten! (k/n)" on stderr, overwritten in place; does nothing when
// disabled (stderr is no terminal). Stdout lines go through print() so that
// they never land in the middle of the progress line.
class ProgressDisplay {
public:
    ProgressDisplay(bool enabled, std::size_t total);
    ~ProgressDisplay();
    ProgressDisplay(const ProgressDisplay&) = delete;
    ProgressDisplay& operator=(const ProgressDisplay&) = delete;

    void show(std::size_t finished);
    void print(std::FILE* stream, std::string_view line);
    void clear();

private:
    bool enabled_;
    bool visible_ = false;
    std::size_t total_;
    std::size_t finished_ = 0;
};

}  // namespace fotoschlank::cli
