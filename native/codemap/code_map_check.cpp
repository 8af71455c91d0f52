#include "codemap/code_map_check.h"

#include <algorithm>
#include <vector>

#include "codemap/code_map_format.h"

namespace brevanic::codemap {

MapCheck checkMap(const uint32_t* words, size_t availableWords) {
  MapCheck result;
  MapShape& shape = result.shape;
  auto fail = [&](const char* error) {
    result.error = error;
    return result;
  };
  if (availableWords < kHeaderWords) return fail("code map header cut short");
  uint32_t count = words[kEntryCountWord];
  if (count > availableWords - kHeaderWords) return fail("code map entries cut short");
  uint64_t end = uint64_t(words[kCodeStartWord]) + words[kCodeLengthWord];
  if (end > UINT32_MAX) return fail("code map range wraps");
  shape.codeStart = words[kCodeStartWord];
  shape.codeEnd = uint32_t(end);
  shape.entryCount = count;

  const uint32_t* entries = words + kHeaderWords;
  size_t extensionStart = kHeaderWords + size_t(count);
  size_t extensionEnd = extensionStart;
  std::vector<uint32_t> sequenceLength(kExtensionIndexLimit, 0);  // 0 = not walked yet
  uint32_t previousOffset = 0;
  for (uint32_t i = 0; i < count; ++i) {
    uint32_t entry = entries[i];
    uint32_t offset = returnOffset(entry);
    if (i > 0 && offset <= previousOffset) return fail("code map entries out of order");
    if (offset == 0 || uint64_t(offset) * 4 > words[kCodeLengthWord]) {
      return fail("code map entry outside its code");
    }
    previousOffset = offset;
    switch (entryKind(entry)) {
      case EntryKind::Plain:
        break;
      case EntryKind::Delta: {
        if (i == 0) return fail("code map starts with a delta entry");
        uint32_t top = deltaPosition(entry) + kDeltaGroupBits - 1;
        shape.maskWords = std::max(shape.maskWords, top / kMaskWordBits + 1);
        break;
      }
      case EntryKind::Extension: {
        uint32_t index = extensionIndex(entry);
        uint32_t& length = sequenceLength[index];
        if (length == 0) {
          size_t at = extensionStart + index;
          do {
            if (at >= availableWords) return fail("code map extension words cut short");
            ++length;
          } while (words[at++] & kMoreWords);
          extensionEnd = std::max(extensionEnd, at);
        }
        shape.maskWords = std::max(shape.maskWords, length);
        break;
      }
    }
  }
  shape.totalWords = uint32_t(extensionEnd);
  return result;
}

}  // namespace brevanic::codemap
