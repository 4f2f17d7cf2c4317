/*
 * Loads libheif at run time and checks that its functions can be found and called. Libheif::load
 * gives a table of function pointers or nothing, libheif() gives the one table shared by the
 * process, and platform::SharedLibrary is the layer that opens a library and looks up names.
 */
#include "engine/formats/libheif_functions.h"

#include <optional>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "platform/shared_library.h"

namespace fotoschlank {
namespace {

TEST(LibheifFunctions, TheLibraryLoadsByItsNameWithEveryFunctionOrNotAtAll)
{
    const struct {
        std::string library;
        bool loads;
    } cases[] = {
        {kLibheifLibrary, true},
        {"fotoschlank-keine-bibliothek-1", false},
        {std::string(kLibheifLibrary) + ".fehlt", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.library);
        // Owns the table that heif refers to below, so heif must not be used beyond this pass of
        // the loop.
        const std::optional<Libheif> loaded = Libheif::load(c.library);
        ASSERT_EQ(loaded.has_value(), c.loads);
        if (!loaded)
            continue;
        // The functions are the library's own: they answer with the
        // version the headers were built for.
        const LibheifFunctions& heif = loaded->functions();
        // The top byte of the number is the major version, the next the minor: 0x01020300 gives 1
        // and 2. The major must be equal, while a newer minor is accepted.
        EXPECT_EQ(heif.get_version_number_major(), LIBHEIF_NUMERIC_VERSION >> 24);
        EXPECT_GE(heif.get_version_number_minor(), (LIBHEIF_NUMERIC_VERSION >> 16) & 0xff);
        heif_context* context = heif.context_alloc();
        ASSERT_NE(context, nullptr);
        heif.context_free(context);
    }
}

TEST(LibheifFunctions, TheProcessLibheifIsLoadedOnceAndKept)
{
    const LibheifFunctions& first = libheif();
    const LibheifFunctions& second = libheif();
    // The same address twice means that the second call has not loaded anything again.
    EXPECT_EQ(&first, &second);
    EXPECT_NE(first.decode_image, nullptr);
}

TEST(SharedLibrary, FindsExportedFunctionsAndKeepsTheLibraryThroughAMove)
{
    std::optional<platform::SharedLibrary> loaded = platform::SharedLibrary::load(kLibheifLibrary);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->function("heif_keine_solche_funktion"), nullptr);
    const platform::SharedLibrary library = std::move(*loaded);
    // After the move the optional still holds an object. Destroying it here shows that the handle
    // has really passed on; otherwise version() would jump into a closed library.
    loaded.reset();  // the moved-from object closes nothing
    decltype(&heif_get_version) version = nullptr;
    ASSERT_TRUE(library.find("heif_get_version", version));
    EXPECT_EQ(std::string(version()), LIBHEIF_VERSION);
}

}  // namespace
}  // namespace fotoschlank
