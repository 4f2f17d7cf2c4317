#include "listing/native_path.h"

#include <cstddef>
#include <utility>

#include "listing/name_text.h"
#include "platform/paths.h"

namespace fotoschlank {

namespace {

constexpr char16_t kEscapeBase = 0xDC00;  // byte 0x80..0xFF -> U+DC80..U+DCFF (listing/name_text.h)
constexpr char16_t kFirstEscape = 0xDC80;
constexpr char16_t kLastEscape = 0xDCFF;

bool isEscape(char16_t unit)
{
    return unit >= kFirstEscape && unit <= kLastEscape;
}

}  // namespace

QString pathFromNative(std::string_view bytes)
{
    // Qt separates with "/" on every system; a separator is one byte and
    // stays one character.
    return QString::fromStdU16String(escapedUtf16(platform::slashSeparated(std::string(bytes))));
}

std::string nativePath(const QString& path)
{
    std::string bytes;
    bytes.reserve(std::size_t(path.size()));
    qsizetype begin = 0;
    // Runs of ordinary text go through Qt's encoder; escapes become their byte.
    const auto flush = [&](qsizetype end) {
        if (end > begin)
            bytes += path.mid(begin, end - begin).toUtf8().toStdString();
    };
    for (qsizetype i = 0; i < path.size(); ++i) {
        const char16_t unit = path.at(i).unicode();
        if (!isEscape(unit))
            continue;
        // A real (paired) surrogate never reaches here: U+DC80.. is a low
        // surrogate, and after a high one it belongs to that character.
        if (i > 0 && QChar::isHighSurrogate(path.at(i - 1).unicode()))
            continue;
        flush(i);
        bytes += static_cast<char>(unit - kEscapeBase);
        begin = i + 1;
    }
    flush(path.size());
    return platform::systemSeparated(std::move(bytes));
}

QString readableName(const QString& path)
{
    return QString::fromStdU16String(readableUtf16(utf16Of(path)));
}

}  // namespace fotoschlank
