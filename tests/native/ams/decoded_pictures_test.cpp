#include "ams/decoded_pictures.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "libpng_reference.h"
#include "system/builtin_files.h"

namespace brevanic::ams {
namespace {

// Each picture decoded at build time holds, pixel for pixel, what libpng reads from the PNG
// file built into the executable under the same name.
TEST(DecodedPictures, MatchLibpngOnTheBuiltInFiles) {
  ASSERT_GT(kDecodedPictureCount, 0u);
  for (std::size_t i = 0; i < kDecodedPictureCount; ++i) {
    const DecodedPicture& picture = kDecodedPictures[i];
    SCOPED_TRACE(picture.name);
    const std::optional<std::string_view> file =
        system::builtinFile(std::string("pictures/") + picture.name);
    ASSERT_TRUE(file);
    int width = 0, height = 0;
    std::vector<std::uint32_t> expected;
    const std::vector<std::uint8_t> bytes(file->begin(), file->end());
    ASSERT_TRUE(imagecodec::testing::libpngRead(bytes, width, height, expected));
    ASSERT_EQ(picture.width, width);
    ASSERT_EQ(picture.height, height);
    std::size_t differing = 0;
    for (std::size_t p = 0; p < expected.size(); ++p) differing += picture.argb[p] != expected[p];
    EXPECT_EQ(differing, 0u);
  }
}

// The launch's two splash pictures, found by their whole name alone; the pictures shown only
// later are decoded from their PNG files.
TEST(DecodedPictures, FoundByWholeName) {
  for (std::u16string_view name : {u"_logo_8.png", u"_start_8.png"}) {
    const DecodedPicture* found = decodedPicture(name);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(std::string(found->name), std::string(name.begin(), name.end()));
  }
  for (std::u16string_view name : {u"_start_8.pn", u"_start_8.png ", u"_LOGO_8.png", u"",
                                   u"_ack_8.png", u"_end_ams_8.png"})
    EXPECT_EQ(decodedPicture(name), nullptr) << std::string(name.begin(), name.end());
}

}  // namespace
}  // namespace brevanic::ams
