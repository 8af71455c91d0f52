// Fuzz target over the code-map reader: any bytes, taken as a map of that many words, must be
// refused or registered, and every lookup in a registered map must stay inside it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "codemap/code_map.h"
#include "codemap/code_map_check.h"
#include "codemap/code_map_format.h"

using namespace brevanic::codemap;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<uint32_t> words(size / 4);
  if (!words.empty()) std::memcpy(words.data(), data, words.size() * 4);
  MapCheck check = checkMap(words.data(), words.size());
  CodeMap maps;
  if (maps.newRegion(words.data(), words.size(), 1) != nullptr) {
    if (!check.error) abort();
    return 0;
  }
  if (check.error || check.shape.totalWords > words.size()) abort();
  const MapShape& shape = check.shape;
  auto probe = [&](uint32_t pc) {
    auto mask = maps.mask(pc);
    if (mask && (mask->empty() || mask->size() > shape.maskWords)) abort();
    for (uint32_t j = 0; j <= shape.maskWords; ++j) maps.maskWord(pc, j);
  };
  for (uint32_t i = 0; i < shape.entryCount; ++i) {
    uint32_t pc = shape.codeStart + 4 * returnOffset(words[kHeaderWords + i]);
    probe(pc);
    probe(pc + 4);
  }
  probe(shape.codeStart);
  probe(shape.codeEnd);
  probe(shape.codeEnd + 4);
  return 0;
}
