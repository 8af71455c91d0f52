// Values kept in spare scratch registers across a loop that makes no call (but a
// StringBuffer method's rare case, after which they are loaded again), found before a method
// is translated: locals that live in the frame's memory words, and the lengths of arrays the
// loop does not store.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "compiler/translate/guarded_loops.h"
#include "compiler/translate/instruction_map.h"

namespace brevanic::compiler::translate {

// A stretch [first, last] of code, the body of a loop (last is its backward branch), entered
// from outside at one place only: by a goto into it, or by falling into first. Nothing in it
// calls (no invoke but String's inline length and character reads, no allocation, type check,
// monitor, division, array store of references, long, float or double operation) and no
// handler starts in it, so the scratch registers survive everything but a trap, which does
// not return, the reschedule poll, which keeps them, and the rare case of a StringBuffer's
// charAt or append(char) run in place: that call is branched around, and after it every kept
// value is loaded again (a loop with such a call keeps one value, in ip: the expansions take
// r2, r3 and lr). The values are loaded where the
// loop is entered; a store to a local kept so goes to its register and its frame word alike,
// so the frame always holds the local's value (for a handler outside the loop, the code after
// it and the collector); a reference kept so is loaded again after a poll's call, since the
// collector may have moved the object, and the characters' address of a String computed
// again from it.
struct LoopRegisters {
  struct Value {
    uint32_t local = 0;
    bool length = false;      // the length of the array in the local (never stored in the
                              // loop), or the count of a String there, else the local itself
    bool reference = false;   // the local holds a reference
    bool characters = false;  // the address of character 0 of the String in the local (never
                              // stored in the loop): value + offset
    bool count = false;       // with length: the String's count
    bool constant = false;    // with characters: of a constant String, which lies outside
                              // the heap and never moves; local is the offset of an
                              // instruction that pushes it
    bool elements = false;    // the address of element 0 of the array in the local (never
                              // stored in the loop), which the loop reads only where a guard
                              // answers for the index (a table read at a constant's characters)
  };
  uint32_t entry = 0;  // the goto that enters the stretch, or first when control falls into it
  uint32_t first = 0, last = 0;
  std::vector<Value> values;  // at most `most`, the most used first
};

// The outermost such loops with values worth a register. `map` holds the method's
// instructions and branches, `handlerAt` the handler entries, `stores` the offsets of
// the stores to a local word (iinc included), `inMemory` whether a local lives in a frame
// word, `isArray` whether the frame at an offset says a local holds an array whose length
// the loop reads, `elementsOnly` whether the loop starting at an offset reads the array in a
// local only at elements its guard answers for, `strings` what the instruction at an offset
// does with Strings.
std::vector<LoopRegisters> loopRegisters(std::span<const uint8_t> code, const std::vector<bool>& handlerAt,
                                         const InstructionMap& map,
                                         const std::function<const std::vector<uint32_t>&(uint32_t)>& stores,
                                         const std::function<bool(uint32_t)>& inMemory,
                                         const std::function<bool(uint32_t, uint32_t)>& isArray,
                                         const std::function<bool(uint32_t, uint32_t)>& elementsOnly,
                                         const std::function<StringUse(uint32_t)>& strings, size_t most);

}  // namespace brevanic::compiler::translate
