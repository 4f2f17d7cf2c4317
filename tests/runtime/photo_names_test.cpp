/*
 * Checks how a file's name alone decides whether it is a photo, which format it is admitted as and
 * what its output is called. The JPEG rule comes first, and the HEIC extensions and the further
 * JPEG extensions apply only to names it leaves over. Tables of names are run through the
 * predicates, which are also checked against each other so that they cannot drift apart.
 */
#include "runtime/photo_names.h"

#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "runtime/jpeg_rule.h"

namespace fotoschlank {
namespace {

TEST(PhotoNames, HeicIsTheExtensionInAnyCaseAndNeverAJpegName)
{
    // The extension must end the name and have something before it, so "x.heic.bak" and ".heic"
    // both fail. The folder part does not count: "IMG.heic/x" is judged as "x".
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
        // "Foto.jpg.heic" is no HEIC name here but still a photo, through the JPEG rule.
        EXPECT_EQ(isPhotoName(c.name), c.heic || isJpegName(c.name)) << c.name;
    }
}

TEST(PhotoNames, AHeicsOutputIsItsWholeNameAsJpegAndAJpegsStaysAsItWas)
{
    EXPECT_EQ(outputNameOf("IMG_0001.HEIC"), "klein_IMG_0001.HEIC.jpg");
    EXPECT_EQ(outputNameOf("foto.heif"), "klein_foto.heif.jpg");
    EXPECT_EQ(outputNameOf("IMG_0001.JPG"), "klein_IMG_0001.JPG");
    // Contains ".jpg", so it counts as a JPEG and gets only the prefix, with no second ".jpg"
    // appended.
    EXPECT_EQ(outputNameOf("scan.jpg.heic"), "klein_scan.jpg.heic");
    // Beside IMG_0001.JPG's output, also where case does not count.
    EXPECT_NE(LowerCase(outputNameOf("IMG_0001.HEIC")), LowerCase(outputNameOf("IMG_0001.JPG")));
}

}  // namespace
}  // namespace fotoschlank

namespace fotoschlank {
namespace {

// Every photo name with the format it admits a file as, whether the JPEG
// count or the further photos count it, and its output name.
TEST(PhotoNames, EachNameAdmitsItsFormatAndGivesItsOutputName)
{
    // An empty output stands for a name that is no photo; it is not compared.
    const struct {
        const char* name;
        std::optional<PhotoFormat> format;
        bool further;
        const char* output;
    } cases[] = {
        {"IMG_0001.JPG", PhotoFormat::Jpeg, false, "klein_IMG_0001.JPG"},
        {"scan.jpg.bak", PhotoFormat::Jpeg, false, "klein_scan.jpg.bak"},
        {"Strand.jpeg", PhotoFormat::Jpeg, true, "klein_Strand.jpeg"},
        {"Strand.JPEG", PhotoFormat::Jpeg, true, "klein_Strand.JPEG"},
        {"a.JPE", PhotoFormat::Jpeg, true, "klein_a.JPE"},
        {"a.jpe", PhotoFormat::Jpeg, true, "klein_a.jpe"},
        {"b.jfif", PhotoFormat::Jpeg, true, "klein_b.jfif"},
        {"b.JfIf", PhotoFormat::Jpeg, true, "klein_b.JfIf"},
        {"IMG_0001.HEIC", PhotoFormat::Heic, true, "klein_IMG_0001.HEIC.jpg"},
        {"Foto.heif", PhotoFormat::Heic, true, "klein_Foto.heif.jpg"},
        {"x.jpeg.bak", std::nullopt, false, ""},
        {"x.jpegx", std::nullopt, false, ""},
        {".jpeg", std::nullopt, false, ""},
        {".jfif", std::nullopt, false, ""},
        {"jpe", std::nullopt, false, ""},
        {"a.jpeg/x", std::nullopt, false, ""},
        {"notiz.txt", std::nullopt, false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(photoFormatOfName(c.name), c.format);
        EXPECT_EQ(isPhotoName(c.name), c.format.has_value());
        EXPECT_EQ(isFurtherPhotoName(c.name), c.further);
        // The further photos are exactly those the JPEG rule does not count. "Strand.jpeg" is one
        // although its format is Jpeg, so the two counts together cover each photo once.
        EXPECT_EQ(isFurtherPhotoName(c.name), c.format.has_value() && !isJpegName(c.name));
        if (c.format) {
            EXPECT_EQ(outputNameOf(c.name), c.output);
        }
    }
}

}  // namespace
}  // namespace fotoschlank
