#include "platform/console_text.h"

#include <algorithm>
#include <string>

#include "platform/windows/console_handle.h"
#include "platform/windows/wide_text.h"

namespace fotoschlank::platform {

namespace {

// False when the console refused the text, which then goes the byte way.
bool writeWide(HANDLE console, std::wstring_view text)
{
    while (!text.empty()) {
        // The console takes a write of any length, but old ones failed above
        // about 64 kB; a line is far shorter.
        const auto chunk = static_cast<DWORD>(std::min<std::size_t>(text.size(), 8192));
        DWORD written = 0;
        if (!::WriteConsoleW(console, text.data(), chunk, &written, nullptr) || written == 0)
            return false;
        text.remove_prefix(written);
    }
    return true;
}

}  // namespace

void writeText(std::FILE* stream, std::string_view text)
{
    if (const HANDLE console = windows::consoleOf(stream)) {
        // What the stream still holds comes first.
        std::fflush(stream);
        if (writeWide(console, windows::wideFrom(text)))
            return;
    }
    std::fwrite(text.data(), 1, text.size(), stream);
}

void eraseLine(std::FILE* stream)
{
    const HANDLE console = windows::consoleOf(stream);
    if (!console)
        return;
    std::fflush(stream);
    CONSOLE_SCREEN_BUFFER_INFO info{};
    const int width = ::GetConsoleScreenBufferInfo(console, &info) ? info.dwSize.X : 80;
    // One short of the width: a full line would move the cursor to the next.
    std::wstring blank = L"\r";
    blank.append(static_cast<std::size_t>(std::max(width - 1, 0)), L' ');
    blank += L'\r';
    writeWide(console, blank);
}

}  // namespace fotoschlank::platform
