/*
 * Passes UTF-8 bytes to the stream unchanged; only erasing a line depends on isTerminal().
 */
#include "platform/console_text.h"

#include "platform/console.h"

namespace fotoschlank::platform {

void writeText(std::FILE* stream, std::string_view text)
{
    std::fwrite(text.data(), 1, text.size(), stream);
}

void eraseLine(std::FILE* stream)
{
    if (isTerminal(stream))
        std::fputs("\r\033[K", stream);
}

}  // namespace fotoschlank::platform
