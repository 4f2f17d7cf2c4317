#include "tests/support/test_support.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/picture.h"

extern char** environ;

namespace fotoschlank::test {

namespace {

// libjpeg-turbo's float DCT rounds differently with and without SIMD; the
// oracles run in this process's environment, so no override may leak in.
const bool jsimdCleared = [] {
    std::vector<std::string> names;
    for (char** e = environ; *e; ++e) {
        if (std::strncmp(*e, "JSIMD_", 6) == 0)
            names.emplace_back(*e, std::strchr(*e, '=') - *e);
    }
    for (const auto& n : names)
        ::unsetenv(n.c_str());
    return true;
}();

}  // namespace

std::string testdata(const std::string& relative)
{
    return std::string(FOTOSCHLANK_TESTDATA) + "/" + relative;
}

std::vector<std::uint8_t> readBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write " + path);
}

bool exists(const std::string& path)
{
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

int run(const std::vector<std::string>& argv, const std::string& stdoutFile)
{
    (void)jsimdCleared;
    std::vector<char*> args;
    for (const auto& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, stdoutFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    const int rc = ::posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0)
        throw std::runtime_error("cannot start " + argv[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string sha256(const std::string& path)
{
    TempFolder dir;
    const std::string out = dir.file("sum");
    if (run({"sha256sum", path}, out) != 0)
        throw std::runtime_error("sha256sum failed on " + path);
    const auto bytes = readBytes(out);
    return std::string(bytes.begin(), bytes.begin() + 64);
}

Pnm readPnm(const std::string& path)
{
    const auto bytes = readBytes(path);
    std::size_t pos = 0;
    auto token = [&] {
        while (pos < bytes.size()) {
            if (bytes[pos] == '#') {
                while (pos < bytes.size() && bytes[pos] != '\n')
                    ++pos;
            } else if (std::isspace(bytes[pos])) {
                ++pos;
            } else {
                break;
            }
        }
        std::string t;
        while (pos < bytes.size() && !std::isspace(bytes[pos]))
            t += static_cast<char>(bytes[pos++]);
        return t;
    };
    Pnm pnm;
    const std::string magic = token();
    if (magic != "P5" && magic != "P6")
        throw std::runtime_error("not a binary PNM: " + path);
    pnm.channels = magic == "P5" ? 1 : 3;
    pnm.width = std::stoi(token());
    pnm.height = std::stoi(token());
    if (std::stoi(token()) != 255)
        throw std::runtime_error("not 8-bit PNM: " + path);
    ++pos;  // the single blank after maxval
    pnm.samples.assign(bytes.begin() + static_cast<std::ptrdiff_t>(pos), bytes.end());
    if (pnm.samples.size() != std::size_t(pnm.width) * pnm.height * pnm.channels)
        throw std::runtime_error("short PNM: " + path);
    return pnm;
}

void writePpm(const std::string& path, int width, int height, const std::uint8_t* rgb)
{
    const std::string header = "P6\n" + std::to_string(width) + " " + std::to_string(height) + "\n255\n";
    std::vector<std::uint8_t> bytes(header.begin(), header.end());
    bytes.insert(bytes.end(), rgb, rgb + std::size_t(width) * height * 3);
    writeBytes(path, bytes);
}

double meanDifference(const Picture& a, const Picture& b)
{
    double total = 0;
    for (int y = 0; y < a.height(); ++y)
        for (std::size_t i = 0; i < a.stride(); ++i)
            total += std::abs(int(a.row(y)[i]) - int(b.row(y)[i]));
    return total / (double(a.stride()) * a.height());
}

}  // namespace fotoschlank::test
