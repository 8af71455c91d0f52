// Loops whose index is known to lie inside an array, found before a method is translated.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "compiler/translate/instruction_map.h"

namespace brevanic::compiler::translate {

// A loop `for (i = start; i < a.length; i += step)` with start and step known >= 0 and
// small (counted_loops.cpp): on every way through [body, increment) the int local `index`
// lies in [0, a.length) for the array in local `array`, so a[i] needs no bounds check there.
struct CountedLoop {
  uint32_t body = 0;       // the first instruction of the body, reached only by the back edge
  uint32_t increment = 0;  // the first instruction of the loop's step
  uint32_t array = 0, index = 0;  // local numbers
};

// The counted loops of a method. `map` holds its instructions and branches, `handlerAt` the handler entries, `stores` the offsets of the stores to a local
// word (iinc included).
std::vector<CountedLoop> countedLoops(std::span<const uint8_t> code, const std::vector<bool>& handlerAt,
                                      const InstructionMap& map,
                                      const std::function<const std::vector<uint32_t>&(uint32_t)>& stores);

}  // namespace brevanic::compiler::translate
