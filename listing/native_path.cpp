#include "listing/native_path.h"

#include <algorithm>
#include <cstddef>

#include "platform/paths.h"
#include "platform/utf8.h"

namespace fotoschlank {

namespace {

constexpr char16_t kEscapeBase = 0xDC00;  // byte 0x80..0xFF -> U+DC80..U+DCFF
constexpr char16_t kFirstEscape = 0xDC80;
constexpr char16_t kLastEscape = 0xDCFF;

bool isEscape(char16_t unit)
{
    return unit >= kFirstEscape && unit <= kLastEscape;
}

}  // namespace

QString pathFromNative(std::string_view bytes)
{
    QString path;
    path.reserve(qsizetype(bytes.size()));
    for (std::size_t at = 0; at < bytes.size();) {
        char32_t codePoint = 0;
        const std::size_t length = platform::decodeUtf8(bytes, at, codePoint);
        if (length == 0) {
            path.append(QChar(char16_t(kEscapeBase + static_cast<unsigned char>(bytes[at]))));
            ++at;
            continue;
        }
        const char32_t one[] = {codePoint};
        path.append(QString::fromUcs4(one, 1));
        at += length;
    }
    // Qt separates with "/" on every system.
    if (platform::kPathSeparator != '/')
        path.replace(QLatin1Char(platform::kPathSeparator), QLatin1Char('/'));
    return path;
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
    if (platform::kPathSeparator != '/')
        std::replace(bytes.begin(), bytes.end(), '/', platform::kPathSeparator);
    return bytes;
}

QString readableName(const QString& path)
{
    QString readable = path;
    for (qsizetype i = 0; i < readable.size(); ++i) {
        const char16_t unit = readable.at(i).unicode();
        if (isEscape(unit) && !(i > 0 && QChar::isHighSurrogate(readable.at(i - 1).unicode())))
            readable[i] = QChar::ReplacementCharacter;
    }
    return readable;
}

}  // namespace fotoschlank
