// A command line for CreateProcessW that the child's C runtime (and
// CommandLineToArgvW) splits back into exactly these arguments.
#pragma once

#include <string>
#include <vector>

namespace fotoschlank::test {

// `program` and `arguments` (UTF-8), each quoted where it needs to be.
std::wstring commandLineOf(const std::string& program, const std::vector<std::string>& arguments);

}  // namespace fotoschlank::test
