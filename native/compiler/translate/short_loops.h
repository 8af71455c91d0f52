// Loops of a few turns whose back edge needs no reschedule poll, found before a method is
// translated.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "compiler/translate/instruction_map.h"

namespace brevanic::compiler::translate {

// The most turns a loop may make and still go without a poll at its back edge: the
// enclosing code polls (a loop around it at its back edge, a caller at its own, and a
// method that calls at its entry, which a loop calling it passes on every turn), so a
// thread due to switch waits at most this many turns of the body longer.
inline constexpr int32_t kUnpolledTurns = 32;

// The offsets of the backward branches of the innermost loops `for (i = s; i < bound; i +=
// c)` (short_loops.cpp) with constants s and bound, 1 <= c, that make at most
// kUnpolledTurns turns: i is stored in the loop only by its step, which every way round
// passes, nothing enters the loop but its goto to the test, and no handler starts in it,
// so no way round it runs more turns than the constants allow. `map` holds the method's instructions and branches,
// `handlerAt` the handler entries, `stores` the offsets of the stores to a local word (iinc
// included).
std::vector<uint32_t> shortLoops(std::span<const uint8_t> code, const std::vector<bool>& handlerAt,
                                 const InstructionMap& map,
                                 const std::function<const std::vector<uint32_t>&(uint32_t)>& stores);

}  // namespace brevanic::compiler::translate
