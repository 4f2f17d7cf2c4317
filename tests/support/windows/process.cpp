/*
 * Starts programs with CreateProcessW, clears the SIMD overrides and hashes files inside this
 * process, without an outside tool. For a hash, the whole file goes into a Sha256 object: add()
 * gathers bytes into 64-byte blocks, compress() mixes each full block into state_, and hex() pads
 * the rest and prints the state.
 */
#include <array>
#include <cstdlib>
#include <cstring>
#include <iomanip>
#include <sstream>
#include <stdexcept>
#include <vector>

#include <windows.h>

#include "platform/file_system.h"
#include "platform/windows/wide_text.h"
#include "tests/support/system_support.h"
#include "tests/support/test_support.h"
#include "tests/support/windows/command_line.h"

namespace fotoschlank::test {

namespace {

// SHA-256 (FIPS 180-4), for the fingerprints of files that must not change.
class Sha256 {
public:
    // Data may come in pieces of any size; used_ is below 64 again on return. 100 bytes added to
    // an empty block compress one block and leave 36 bytes waiting.
    void add(const std::uint8_t* data, std::size_t size)
    {
        length_ += size;
        while (size > 0) {
            const std::size_t take = std::min(size, block_.size() - used_);
            std::memcpy(block_.data() + used_, data, take);
            used_ += take;
            data += take;
            size -= take;
            if (used_ == block_.size()) {
                compress();
                used_ = 0;
            }
        }
    }

    // Ends the message: the padding goes through add() and changes state_, so an object gives one
    // digest and takes no more data afterwards.
    std::string hex()
    {
        // Must be taken before the padding, because add() counts the padding bytes in length_ too.
        const std::uint64_t bits = length_ * 8;
        const std::uint8_t one = 0x80;
        add(&one, 1);
        const std::uint8_t zero = 0;
        // Leaves exactly 8 bytes of the block for the length. After 3 bytes of data and the 0x80,
        // 52 zeros follow; after 60 bytes, 3 zeros complete the block and 56 more start the next.
        while (used_ != 56)
            add(&zero, 1);
        // The length goes in with its highest byte first. The eighth byte fills the block and so
        // triggers the last compress() before state_ is printed.
        for (int shift = 56; shift >= 0; shift -= 8) {
            const auto byte = static_cast<std::uint8_t>(bits >> shift);
            add(&byte, 1);
        }
        std::ostringstream text;
        // The width applies to one insertion only, so it is set again for each word; without the
        // zero fill, a word with leading zeros would shorten the 64 digits.
        for (const std::uint32_t word : state_)
            text << std::hex << std::setw(8) << std::setfill('0') << word;
        return text.str();
    }

private:
    // n must lie between 1 and 31, as shifting 32 bits by 32 is undefined; the calls here use 2 to
    // 25.
    static std::uint32_t rotate(std::uint32_t x, int n) { return (x >> n) | (x << (32 - n)); }

    void compress()
    {
        static constexpr std::uint32_t k[64] = {
            0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
            0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
            0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
            0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
            0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
            0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
            0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
            0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2,
        };
        std::uint32_t w[64];
        // The first 16 words are the block read with the highest byte first, whatever the
        // machine's own order: 61 62 63 80 becomes 0x61626380. The other 48 are derived from
        // earlier words.
        for (int i = 0; i < 16; ++i)
            w[i] = std::uint32_t{block_[i * 4]} << 24 | std::uint32_t{block_[i * 4 + 1]} << 16 |
                   std::uint32_t{block_[i * 4 + 2]} << 8 | block_[i * 4 + 3];
        for (int i = 16; i < 64; ++i) {
            const std::uint32_t s0 = rotate(w[i - 15], 7) ^ rotate(w[i - 15], 18) ^ (w[i - 15] >> 3);
            const std::uint32_t s1 = rotate(w[i - 2], 17) ^ rotate(w[i - 2], 19) ^ (w[i - 2] >> 10);
            w[i] = w[i - 16] + s0 + w[i - 7] + s1;
        }
        // These are copies, so state_ keeps its old values until the results are added to it
        // below.
        auto [a, b, c, d, e, f, g, h] = state_;
        for (int i = 0; i < 64; ++i) {
            const std::uint32_t t1 =
                h + (rotate(e, 6) ^ rotate(e, 11) ^ rotate(e, 25)) + ((e & f) ^ (~e & g)) + k[i] + w[i];
            const std::uint32_t t2 = (rotate(a, 2) ^ rotate(a, 13) ^ rotate(a, 22)) + ((a & b) ^ (a & c) ^ (b & c));
            // The order matters: each variable is handed on before it is overwritten.
            h = g;
            g = f;
            f = e;
            e = d + t1;
            d = c;
            c = b;
            b = a;
            a = t1 + t2;
        }
        const std::uint32_t next[8] = {a, b, c, d, e, f, g, h};
        for (int i = 0; i < 8; ++i)
            state_[i] += next[i];
    }

    std::array<std::uint32_t, 8> state_{0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                        0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
    std::array<std::uint8_t, 64> block_{};
    std::size_t used_ = 0;
    std::uint64_t length_ = 0;
};

}  // namespace

bool withoutSimdOverrides()
{
    // Both environments: the system's, which children inherit, and the C
    // runtime's, which libjpeg-turbo reads in this process.
    std::vector<std::wstring> names;
    if (wchar_t* block = ::GetEnvironmentStringsW()) {
        // The block is a row of zero-terminated "name=value" strings ended by an empty one, hence
        // the step of length plus one.
        for (const wchar_t* entry = block; *entry; entry += wcslen(entry) + 1) {
            if (wcsncmp(entry, L"JSIMD_", 6) == 0)
                names.emplace_back(entry, wcschr(entry, L'=') - entry);
        }
        ::FreeEnvironmentStringsW(block);
    }
    // A null value removes the variable from the system's environment, an empty one from the C
    // runtime's.
    for (const auto& name : names) {
        ::SetEnvironmentVariableW(name.c_str(), nullptr);
        ::_wputenv_s(name.c_str(), L"");
    }
    return true;
}

bool exists(const std::string& path)
{
    return platform::entryKind(path, false) != platform::EntryKind::Missing;
}

int run(const std::vector<std::string>& argv, const std::string& stdoutFile)
{
    // Not const, because CreateProcessW may write into the command line it is given.
    std::wstring commandLine = commandLineOf(argv.front(), {argv.begin() + 1, argv.end()});
    // TRUE makes the handle inheritable; without it the child could not write to the file.
    SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    const HANDLE out = ::CreateFileW(platform::windows::systemPath(stdoutFile).c_str(), GENERIC_WRITE, FILE_SHARE_READ,
                                     &inherited, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (out == INVALID_HANDLE_VALUE)
        throw std::runtime_error("cannot create " + stdoutFile);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    // With this flag all three standard handles come from `startup`, so input and error output are
    // passed on explicitly.
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = ::GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = out;
    startup.hStdError = ::GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION process{};
    const BOOL started =
        ::CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process);
    ::CloseHandle(out);
    if (!started)
        throw std::runtime_error("cannot start " + argv[0]);
    ::WaitForSingleObject(process.hProcess, INFINITE);
    DWORD status = 0;
    ::GetExitCodeProcess(process.hProcess, &status);
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
    // Statuses above the range of int turn negative: 0xC0000005, an access violation, becomes
    // -1073741819.
    return static_cast<int>(status);
}

std::string sha256(const std::string& path)
{
    const std::vector<std::uint8_t> bytes = readBytes(path);
    Sha256 hash;
    hash.add(bytes.data(), bytes.size());
    return hash.hex();
}

}  // namespace fotoschlank::test
