// Checking a code map before it is trusted: a map may come from a file (the compiled-code
// store), so nothing in it is believed until every entry, every extension sequence and the
// code range have been checked against the words the map really has.
#pragma once

#include <cstddef>
#include <cstdint>

namespace brevanic::codemap {

struct MapShape {
  uint32_t codeStart = 0;
  uint32_t codeEnd = 0;         // codeStart + length, at most 2^32 - 1
  uint32_t entryCount = 0;
  uint32_t totalWords = 0;      // header, entries and the extension words they use
  uint32_t maskWords = 1;       // the most mask words any entry decodes to
};

struct MapCheck {
  const char* error = nullptr;  // nullptr when the map is sound
  MapShape shape;
};

// Checks the map at words, of which availableWords can be read. Sound means: the header and
// the entries lie within the available words; the code range does not wrap; return offsets
// ascend strictly and every call (return address - 4) lies in the code; the first entry is
// not a delta; every extension sequence ends within the available words.
MapCheck checkMap(const uint32_t* words, size_t availableWords);

}  // namespace brevanic::codemap
