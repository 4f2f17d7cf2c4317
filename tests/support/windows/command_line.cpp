/*
 * Joins a program and its arguments into one line, quoting them so that the child's argument
 * parser recovers each one unchanged.
 */
#include "tests/support/windows/command_line.h"

#include "platform/windows/wide_text.h"

namespace fotoschlank::test {

namespace {

std::wstring quoted(const std::wstring& argument)
{
    // An empty argument needs quotes too, or it would vanish from the line.
    if (!argument.empty() && argument.find_first_of(L" \t\"") == std::wstring::npos)
        return argument;
    std::wstring result = L"\"";
    std::size_t backslashes = 0;
    for (const wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        // Backslashes before a quote are doubled, the quote escaped.
        result.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        result += c;
    }
    result.append(backslashes * 2, L'\\');
    return result + L"\"";
}

}  // namespace

std::wstring commandLineOf(const std::string& program, const std::vector<std::string>& arguments)
{
    std::wstring line = quoted(platform::windows::wideFrom(program));
    for (const auto& argument : arguments)
        line += L" " + quoted(platform::windows::wideFrom(argument));
    return line;
}

}  // namespace fotoschlank::test
