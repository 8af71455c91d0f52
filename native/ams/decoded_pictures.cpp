/*
 * Finds a picture by a linear, case-sensitive scan of the table.
 */
#include "ams/decoded_pictures.h"

#include <algorithm>
#include <string_view>

namespace brevanic::ams {

const DecodedPicture* decodedPicture(std::u16string_view name) {
  for (std::size_t i = 0; i < kDecodedPictureCount; ++i) {
    const std::string_view known = kDecodedPictures[i].name;
    // Comparing sizes first keeps std::equal from reading past the end of name.
    if (known.size() == name.size() && std::equal(known.begin(), known.end(), name.begin()))
      return &kDecodedPictures[i];
  }
  return nullptr;
}

}  // namespace brevanic::ams
