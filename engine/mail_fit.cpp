/*
 * Compares the sizes of photos with what an e-mail takes and words the result in German.
 * photosBeforeRunText adds up the listed sizes and appends the upper bound from mostOutputBytes;
 * outputsAfterRunText packs the finished files with mailsFor and chooses its sentence from the two
 * counts. Both print their sums through megabytesText.
 */
#include "engine/mail_fit.h"

#include <algorithm>
#include <functional>
#include <vector>

namespace fotoschlank {

std::optional<std::uint64_t> mostOutputBytes(std::span<const PhotoFile> photos, std::int64_t targetBytes)
{
    if (targetBytes < 1)
        return std::nullopt;
    const auto target = static_cast<std::uint64_t>(targetBytes);
    std::uint64_t most = 0;
    // With a target of 200,000 bytes, a JPEG of 150,000 adds 150,000, but a photo that is always
    // re-encoded adds 200,000 even if it is smaller.
    for (const PhotoFile& photo : photos)
        most += !photo.alwaysReencoded && photo.bytes <= target ? photo.bytes : target;
    return most;
}

MailCount mailsFor(std::span<const std::uint64_t> fileBytes)
{
    std::vector<std::uint64_t> largestFirst(fileBytes.begin(), fileBytes.end());
    std::sort(largestFirst.begin(), largestFirst.end(), std::greater<>());
    MailCount count;
    std::vector<std::uint64_t> room;  // what each message can still take
    for (const std::uint64_t bytes : largestFirst) {
        if (bytes > kMailFileBytes) {
            ++count.tooLarge;
            continue;
        }
        // Files of 10, 9, 8 and 7 MB make two messages: 10 leaves 8, 9 opens a second with 9 left,
        // 8 fills the first and 7 goes into the second.
        const auto mail = std::find_if(room.begin(), room.end(), [bytes](std::uint64_t left) { return left >= bytes; });
        if (mail != room.end())
            *mail -= bytes;
        else
            room.push_back(kMailFileBytes - bytes);
    }
    count.mails = room.size();
    return count;
}

std::string megabytesText(std::uint64_t bytes)
{
    constexpr std::uint64_t tenth = 100'000;
    // 1,650,001 bytes are 16 full tenths and a remainder, so 17 tenths: "1,7 MB".
    const std::uint64_t tenths = bytes / tenth + (bytes % tenth != 0 ? 1 : 0);
    return std::to_string(tenths / 10) + ',' + std::to_string(tenths % 10) + " MB";
}

std::string photosBeforeRunText(std::span<const PhotoFile> photos, std::int64_t targetBytes)
{
    if (photos.empty())
        return "Keine Fotos";
    std::uint64_t now = 0;
    for (const PhotoFile& photo : photos)
        now += photo.bytes;
    std::string text =
        std::to_string(photos.size()) + (photos.size() == 1 ? " Foto, " : " Fotos, ") + megabytesText(now);
    if (const auto most = mostOutputBytes(photos, targetBytes))
        text += " → höchstens " + megabytesText(*most);
    return text;
}

std::string outputsAfterRunText(std::span<const std::uint64_t> fileBytes)
{
    std::uint64_t total = 0;
    for (const std::uint64_t bytes : fileBytes)
        total += bytes;
    const MailCount count = mailsFor(fileBytes);
    // Names the message limit of 25 MB, while the count comes from the 18 MB of files a message
    // holds.
    const std::string several = "braucht " + std::to_string(count.mails) + " E-Mails zu je " +
                                std::to_string(kMailLimitBytes / 1'000'000) + " MB";
    std::string verdict;
    if (count.tooLarge == 0) {
        // An empty list needs 0 messages and takes the first wording too.
        verdict = count.mails <= 1 ? "passt in eine E-Mail" : several;
    } else {
        verdict =
            std::to_string(count.tooLarge) + (count.tooLarge == 1 ? " Datei" : " Dateien") + " zu groß für eine E-Mail";
        if (count.mails == 1)
            verdict += ", der Rest passt in eine";
        else if (count.mails > 1)
            verdict += ", der Rest " + several;
    }
    return "Komprimiert: " + megabytesText(total) + " – " + verdict;
}

}  // namespace fotoschlank
