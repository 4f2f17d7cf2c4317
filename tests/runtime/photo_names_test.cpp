#include "runtime/photo_names.h"

#include <string>

#include <gtest/gtest.h>

#include "runtime/jpeg_rule.h"

namespace fotoschlank {
namespace {

TEST(PhotoNames, HeicIsTheExtensionInAnyCaseAndNeverAJpegName)
{
    const struct {
        const char* name;
        bool heic;
    } cases[] = {
        {"IMG_0001.HEIC", true},  {"img_0001.heic", true}, {"Foto.HeIf", true},       {"a.b.heif", true},
        {"x.heic.bak", false},    {"x.heicx", false},      {"heic", false},           {".heic", false},
        {"Foto.jpg.heic", false},  // the JPEG rule takes it first, as before
        {"IMG_0001.JPG", false},  {"bild.hei", false},     {"Urlaub/IMG.heic", true}, {"IMG.heic/x", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(isHeicName(c.name), c.heic) << c.name;
        EXPECT_EQ(isPhotoName(c.name), c.heic || isJpegName(c.name)) << c.name;
    }
}

TEST(PhotoNames, AHeicsOutputIsItsWholeNameAsJpegAndAJpegsStaysAsItWas)
{
    EXPECT_EQ(outputNameOf("IMG_0001.HEIC"), "klein_IMG_0001.HEIC.jpg");
    EXPECT_EQ(outputNameOf("foto.heif"), "klein_foto.heif.jpg");
    EXPECT_EQ(outputNameOf("IMG_0001.JPG"), "klein_IMG_0001.JPG");
    EXPECT_EQ(outputNameOf("scan.jpg.heic"), "klein_scan.jpg.heic");
    // Beside IMG_0001.JPG's output, also where case does not count.
    EXPECT_NE(LowerCase(outputNameOf("IMG_0001.HEIC")), LowerCase(outputNameOf("IMG_0001.JPG")));
}

}  // namespace
}  // namespace fotoschlank
