#include "platform/windows/wide_text.h"

#include <vector>

#include <windows.h>

#include "platform/utf8.h"

namespace fotoschlank::platform::windows {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// The code point of the sequence at `at` (surrogates included, as WTF-8
// has them); U+FFFD for one byte that starts no valid sequence.
char32_t decodeOne(std::string_view text, std::size_t& at)
{
    char32_t codePoint = 0;
    const std::size_t length = decodeUtf8(text, at, codePoint, true);
    // At least one byte is consumed even for bad input, or the loop in wideFrom would never end.
    // Two bad bytes in a row therefore give two replacement characters.
    at += length == 0 ? 1 : length;
    return length == 0 ? kReplacement : codePoint;
}

// Writes the shortest form for the value: U+00E4 becomes C3 A4. Surrogates get no special case and
// take three bytes, D800 becoming ED A0 80.
void appendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

bool isSeparator(wchar_t c)
{
    return c == L'\\' || c == L'/';
}

bool isDriveLetter(wchar_t c)
{
    return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z');
}

std::wstring currentFolder()
{
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        const DWORD length = ::GetCurrentDirectoryW(DWORD(buffer.size()), buffer.data());
        if (length == 0)
            return {};
        // On success the call returns the length without the final zero, otherwise the size it
        // needs with it; only a value below the buffer size means that the text is there. The loop
        // asks again because the working folder may change between two calls.
        if (length < buffer.size())
            return std::wstring(buffer.data(), length);
        buffer.resize(length + 1);
    }
}

// The root of an absolute path ("C:\", "\\server\share\") and what follows.
bool splitRoot(const std::wstring& path, std::wstring& root, std::wstring& rest)
{
    // "C:a" does not match, having no separator after the colon, and is reported as having no
    // root. "C:/a/b" gives the root "C:\" and the rest "a/b".
    if (path.size() >= 3 && isDriveLetter(path[0]) && path[1] == L':' && isSeparator(path[2])) {
        root = path.substr(0, 2) + L"\\";
        rest = path.substr(3);
        return true;
    }
    if (path.size() >= 2 && isSeparator(path[0]) && isSeparator(path[1])) {
        // \\server\share: both names belong to the root.
        std::size_t end = 2;
        // For "\\srv\share\a" the index stops at 5 after the server, steps to 6, and stops at 11
        // after the share; the root is "\\srv\share\" and the rest "a".
        for (int part = 0; part < 2; ++part) {
            while (end < path.size() && !isSeparator(path[end]))
                ++end;
            if (part == 0 && end < path.size())
                ++end;
        }
        root = L"\\\\" + path.substr(2, end - 2);
        for (auto& c : root)
            c = c == L'/' ? L'\\' : c;
        root += L"\\";
        rest = end < path.size() ? path.substr(end + 1) : std::wstring();
        return true;
    }
    return false;
}

}  // namespace

std::wstring wideFrom(std::string_view utf8)
{
    std::wstring wide;
    // Enough for any input: no sequence gives more UTF-16 units than it has bytes.
    wide.reserve(utf8.size());
    for (std::size_t at = 0; at < utf8.size();) {
        const char32_t c = decodeOne(utf8, at);
        if (c >= 0x10000) {
            // U+1F600 leaves 0xF600 after the subtraction; its upper bits 0x3D give D83D, its
            // lower ten bits 0x200 give DE00.
            wide += static_cast<wchar_t>(0xD800 + ((c - 0x10000) >> 10));
            wide += static_cast<wchar_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            wide += static_cast<wchar_t>(c);
        }
    }
    return wide;
}

std::string utf8From(std::wstring_view wide)
{
    std::string utf8;
    utf8.reserve(wide.size());
    for (std::size_t i = 0; i < wide.size(); ++i) {
        const char32_t unit = static_cast<char16_t>(wide[i]);
        // Only a high surrogate directly followed by a low one is joined; any other surrogate,
        // also one at the end of the text, falls through to the single append below.
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < wide.size()) {
            const char32_t low = static_cast<char16_t>(wide[i + 1]);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                appendUtf8(utf8, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
                ++i;
                continue;
            }
        }
        appendUtf8(utf8, unit);  // a lone surrogate as WTF-8
    }
    return utf8;
}

std::wstring fullPath(const std::string& path)
{
    std::wstring wide = wideFrom(path);
    // Windows takes what follows this prefix literally, "." and "/" included, so rewriting it
    // could name another file.
    if (wide.rfind(L"\\\\?\\", 0) == 0)
        return wide;
    std::wstring root;
    std::wstring rest;
    if (!splitRoot(wide, root, rest)) {
        const std::wstring current = currentFolder();
        if (!wide.empty() && isSeparator(wide[0])) {
            // "\a": on the working folder's drive.
            wide = current.substr(0, 2) + wide;
        } else if (wide.size() >= 2 && isDriveLetter(wide[0]) && wide[1] == L':') {
            // "C:a": a drive's own working folder, which only the system knows.
            const DWORD length = ::GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
            std::wstring full(length, L'\0');
            // The first call counted the final zero, the second does not: for "C:\a" they return 5
            // and 4, and the resize cuts the zero off.
            full.resize(::GetFullPathNameW(wide.c_str(), length, full.data(), nullptr));
            wide = full;
        } else {
            // An empty path ends up here too and becomes the working folder itself, since the
            // empty name after the backslash is dropped below.
            wide = current + L"\\" + wide;
        }
        if (!splitRoot(wide, root, rest))
            return wide;
    }
    std::vector<std::wstring> names;
    std::size_t begin = 0;
    // An empty rest still makes one pass, whose empty name is skipped, so a bare root comes out
    // unchanged.
    while (begin <= rest.size()) {
        std::size_t end = begin;
        while (end < rest.size() && !isSeparator(rest[end]))
            ++end;
        const std::wstring name = rest.substr(begin, end - begin);
        // "C:\a\.\b\..\c\" keeps a and c and becomes "C:\a\c". A ".." with no name left to remove
        // is dropped, so a path cannot climb above its root.
        if (name == L"..") {
            if (!names.empty())
                names.pop_back();
        } else if (!name.empty() && name != L".") {
            names.push_back(name);
        }
        begin = end + 1;
    }
    std::wstring full = root;
    for (std::size_t i = 0; i < names.size(); ++i)
        full += (i == 0 ? L"" : L"\\") + names[i];
    return full;
}

std::wstring systemPath(const std::string& path)
{
    const std::wstring full = fullPath(path);
    // Has to be tested before the share form, which begins with the same two backslashes:
    // "\\?\C:\a" would otherwise become "\\?\UNC\?\C:\a".
    if (full.rfind(L"\\\\?\\", 0) == 0)
        return full;
    if (full.rfind(L"\\\\", 0) == 0)
        return L"\\\\?\\UNC\\" + full.substr(2);
    return L"\\\\?\\" + full;
}

}  // namespace fotoschlank::platform::windows
