/*
 * Reads and writes whole files as raw bytes and takes the tool's tab-separated report apart for
 * the tests. outputsTotalOf sends the report through linesOf and then each line through fields, so
 * a last line without its newline adds nothing to the sum.
 */
#include <fstream>
#include <iterator>

#include "tests/cli/tool_runner.h"

namespace fotoschlank::test {

std::string readFile(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFile(const std::filesystem::path& file, const std::string& bytes)
{
    std::ofstream out(file, std::ios::binary);
    out << bytes;
}

std::vector<std::string> fields(const std::string& line)
{
    std::vector<std::string> result;
    std::size_t start = 0;
    // Empty fields are kept: "a\t\tb" gives three, and an empty line gives one empty field, so
    // callers may read [0] without a check.
    for (std::size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1)
        result.push_back(line.substr(start, tab - start));
    result.push_back(line.substr(start));
    return result;
}

std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    return lines;
}

std::string outputsTotalOf(const std::string& report)
{
    unsigned long long bytes = 0;
    for (const std::string& line : linesOf(report)) {
        const std::vector<std::string> f = fields(line);
        if (f.size() >= 4 && (f[1] == "neu kodiert" || f[1] == "kopiert"))
            bytes += std::stoull(f[3]);
    }
    // Adding 99'999 rounds up: 1'600'001 bytes give 17 tenths, printed as "1,7".
    const unsigned long long tenths = (bytes + 99'999) / 100'000;
    return "; Ausgaben zusammen " + std::to_string(tenths / 10) + "," + std::to_string(tenths % 10) + " MB";
}

}  // namespace fotoschlank::test
