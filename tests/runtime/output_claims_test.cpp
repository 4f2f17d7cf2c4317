/*
 * Hands sources to an OutputClaims one after another and checks that an output belongs to the
 * first source that claimed it. claim returns the refusal as text, or nothing when the output is
 * free or already this source's own; claimOrThrow throws the same text as ESameOutput.
 */
#include "runtime/output_claims.h"

#include <string>

#include <gtest/gtest.h>

#include "runtime/errors.h"
#include "runtime/photo_names.h"

namespace fotoschlank {
namespace {

TEST(OutputClaims, TheSecondSourceOfAnOutputIsRefusedNamingTheFirst)
{
    OutputClaims claims;
    EXPECT_EQ(claims.claim(outputNameOf("IMG_0001.HEIC"), "IMG_0001.HEIC"), std::nullopt);
    EXPECT_EQ(claims.claim(outputNameOf("IMG_0001.JPG"), "IMG_0001.JPG"), std::nullopt);
    // A HEIC gets ".jpg" appended and a JPEG keeps its name, so both sources arrive at
    // klein_IMG_0001.HEIC.jpg.
    EXPECT_EQ(claims.claim(outputNameOf("IMG_0001.HEIC.jpg"), "IMG_0001.HEIC.jpg"),
              "Die Ausgabedatei klein_IMG_0001.HEIC.jpg gehört schon zu IMG_0001.HEIC");
    // The same source again (a second run's turn) keeps its own.
    EXPECT_EQ(claims.claim(outputNameOf("IMG_0001.HEIC"), "IMG_0001.HEIC"), std::nullopt);
    // A path names the file by its name only.
    EXPECT_EQ(claims.claim("/a/Komprimiert/Tag 1/klein_x.jpg", "Tag 1/x.jpg"), std::nullopt);
    try {
        claims.claimOrThrow("/a/Komprimiert/Tag 1/klein_x.jpg", "Tag 1/y");
        ADD_FAILURE() << "no exception";
    } catch (const ESameOutput& e) {
        EXPECT_STREQ(e.what(), "Die Ausgabedatei klein_x.jpg gehört schon zu Tag 1/x.jpg");
    }
    // Clearing forgets the owners, so the source refused above now gets the output.
    claims.clear();
    EXPECT_EQ(claims.claim(outputNameOf("IMG_0001.HEIC.jpg"), "IMG_0001.HEIC.jpg"), std::nullopt);
}

TEST(OutputClaims, NamesThatDifferByCaseAreOneFileOnlyWhereTheSystemSaysSo)
{
    OutputClaims claims;
    EXPECT_EQ(claims.claim("klein_a.heic.jpg", "a.heic"), std::nullopt);
#ifdef _WIN32
    // Both spellings would be one file on Windows, and the second photo would overwrite the first.
    EXPECT_NE(claims.claim("klein_A.HEIC.jpg", "A.HEIC"), std::nullopt);
#else
    EXPECT_EQ(claims.claim("klein_A.HEIC.jpg", "A.HEIC"), std::nullopt);
#endif
}

}  // namespace
}  // namespace fotoschlank
