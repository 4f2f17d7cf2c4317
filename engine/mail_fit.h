// How big a set of photos is against an e-mail: the sizes a run can reach
// before it runs, how many e-mails its outputs take after it, and the sizes
// in megabytes as German text. The one place for the mailbox limit and the
// growth of attachments in transit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace fotoschlank {

// What mailboxes commonly take at most per message (25 MB of 1000 x 1000 bytes).
constexpr std::uint64_t kMailLimitBytes = 25'000'000;

// The files that fit one such message: Base64 turns every 3 bytes into 4 and
// breaks its lines after 76 characters with 2 more, so 25 MB of message hold
// about 18.3 MB of files; the rest is room for the headers and the text.
constexpr std::uint64_t kMailFileBytes = 18'000'000;
static_assert((kMailFileBytes + 2) / 3 * 4 * 78 / 76 < kMailLimitBytes);

// A photo of the folder before a run: its size as listed, and whether a run
// re-encodes it whatever its size (a HEIC file) or copies it when it is
// within the target (a JPEG file).
struct PhotoFile {
    std::uint64_t bytes = 0;
    bool alwaysReencoded = false;
};

// The most the outputs of `photos` can take at a size target of
// `targetBytes`: a JPEG within the target at its own size (it is copied),
// every other photo at the target (its output lies below it). None for a
// target below 1 byte, which bounds nothing.
std::optional<std::uint64_t> mostOutputBytes(std::span<const PhotoFile> photos, std::int64_t targetBytes);

// How many messages the files take at kMailFileBytes each, every file whole
// in one message (the largest first, each into the first message with room);
// files larger than one message holds go into none and are counted apart.
struct MailCount {
    std::size_t mails = 0;
    std::size_t tooLarge = 0;
};
MailCount mailsFor(std::span<const std::uint64_t> fileBytes);

// "1,7 MB": megabytes of 1000 x 1000 bytes with one decimal after a comma,
// rounded up, so that a size shown is never less than the real one.
std::string megabytesText(std::uint64_t bytes);

// Before a run: "12 Fotos, 41,3 MB → höchstens 2,4 MB"; without a usable
// target only "12 Fotos, 41,3 MB"; "Keine Fotos" for none.
std::string photosBeforeRunText(std::span<const PhotoFile> photos, std::int64_t targetBytes);

// After a run, over its outputs: "Komprimiert: 1,7 MB – passt in eine
// E-Mail", "Komprimiert: 41,3 MB – braucht 3 E-Mails zu je 25 MB"; files
// that no message holds come first: "… – 1 Datei zu groß für eine E-Mail,
// der Rest passt in eine".
std::string outputsAfterRunText(std::span<const std::uint64_t> fileBytes);

}  // namespace fotoschlank
