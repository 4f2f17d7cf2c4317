#include "runtime/output_claims.h"

#include "runtime/errors.h"
#include "runtime/file_names.h"

namespace fotoschlank {

namespace {

// Where the file system does not tell names apart by case, neither may the
// claims: klein_a.heic.jpg and klein_A.HEIC.jpg are one file there.
std::string keyOf(const std::string& outputPath)
{
#ifdef _WIN32
    return LowerCase(outputPath);
#else
    return outputPath;
#endif
}

}  // namespace

std::optional<std::string> OutputClaims::claim(const std::string& outputPath, const std::string& source)
{
    const auto [at, inserted] = owners_.try_emplace(keyOf(outputPath), source);
    if (inserted || at->second == source)
        return std::nullopt;
    return "Die Ausgabedatei " + ExtractFileName(outputPath) + " gehört schon zu " + at->second;
}

void OutputClaims::claimOrThrow(const std::string& outputPath, const std::string& source)
{
    if (const auto refusal = claim(outputPath, source))
        throw ESameOutput(*refusal);
}

}  // namespace fotoschlank
