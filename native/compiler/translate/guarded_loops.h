// Innermost loops over a bounded index whose array accesses can be checked once, before the
// loop, found before a method is translated.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "compiler/translate/instruction_map.h"

namespace brevanic::compiler::translate {

// A loop `for (...; i < bound; i += c)`, c >= 1, bound an int constant or an int local the
// loop does not store, whose body (up to the step) reads or writes a[i + k] for arrays a in
// locals the loop does not store. i only grows, by less than 2^15 at a time from below the
// bound, so while the body runs i lies in [s, bound) for the value s it had when the loop
// was entered. When every a is non-null, s + low >= 0 and bound + high <= a.length (low and
// high the least and greatest k of a), no a[i + k] there can fail: the method compiler then
// runs a copy of the loop without those checks and else the loop as written
// (Translation::versionLoop).
//
// Where the step of i is by 1 on every way round, the loop makes bound - s turns, and a
// local v that the loop changes only by one `iinc v d` (d >= 1) is at most v0 + d(t - 1)
// before that step in turn t, for its value v0 at the entry: a[v + k] there is guarded by
// v0 + low >= 0 and v0 + d(turns - 1) + high < a.length (`block[offset + k]`, `offset += 4`).
//
// A short loop that makes no call and has no such access, but reads elements, fields or the
// length of reference locals it does not store and that are not known non-null (`tiles[column]`
// of a row taken before the loop), is copied too: the guard tests those locals for null and
// the copy checks none of them.
//
// An element a[v] behind a test `v >= 0 && v < limit` in the body (a constant limit, v not
// stored between the test and the access) cannot fail when a is non-null and a.length >=
// limit, whatever v is: the clipped reads of a renderer (`tiles[column]` of a row taken
// before the loop, read only at columns tested in range). Such accesses are guarded the
// same way, by a's length against the limit.
//
// An element a[s.charAt(i + k)] read right after such a read of a constant String s is one of
// s's characters, whatever i is there: it cannot fail when a is non-null and a.length exceeds
// s's greatest character, which the guard tests (a table of widths indexed by a text's
// characters).
//
// Strings are read the same way: `s.charAt(i + k)` (and String's own `at`) of a String in a
// local the loop does not store, or of a constant String, is guarded by its count, which
// never changes. The bound may also be `s.length()` of such a local.
struct GuardedLoop {
  struct Stepped {
    uint32_t local = 0;
    uint32_t increment = 0;  // its iinc
    int32_t step = 0;
  };
  enum class Kind : uint8_t { Array, String, ConstantString };
  struct Access {
    Kind kind = Kind::Array;
    uint32_t array = 0;  // local number; ConstantString: the offset of the instruction pushing it
    uint32_t index = 0;  // local number: the loop's index or a stepped local
    int32_t low = 0, high = 0;
  };
  enum class Bound : uint8_t { Constant, Local, StringLength };
  uint32_t jump = 0;       // the goto to the test, the loop's only entry
  uint32_t body = 0;       // the first instruction of the body, reached only by the back edge
  uint32_t increment = 0;  // the step (iinc i c)
  uint32_t test = 0;       // the first instruction of the test
  uint32_t end = 0;        // the instruction after the test's branch
  uint32_t index = 0;      // local number
  Bound boundKind = Bound::Constant;
  int32_t bound = 0;       // the constant, or the local number (of the String for StringLength)
  // a[v] in [from, to), the stretch that a range test of v against limit leads into.
  struct Ranged {
    uint32_t array = 0, index = 0;  // local numbers
    int32_t limit = 0;
    uint32_t from = 0, to = 0;
  };
  // xaload of a[c] at `at`, c the character of the constant String pushed at `constant` read
  // just before; limit: its greatest character + 1 (0 until the method compiler knows it).
  struct CharacterIndexed {
    uint32_t array = 0;  // local number
    uint32_t constant = 0, at = 0;
    int32_t limit = 0;
  };
  std::vector<Stepped> stepped;
  std::vector<Access> accesses;
  std::vector<Ranged> ranged;
  std::vector<CharacterIndexed> characterIndexed;
  std::vector<uint32_t> characterReads;  // the offsets of the character reads guarded
  std::vector<uint32_t> nonNull;         // of a loop without accesses: the locals tested for null
  // i's step runs on every way round (nothing before it branches past it) and cannot carry
  // i past 2^31 - 1 once the guard passed, so the loop makes at most bound - s turns.
  bool fewTurnsCounted = false;

  // The offset of the step of `local` (the loop's index or a stepped local): its accesses
  // lie before it.
  uint32_t incrementOf(uint32_t local) const;
};

// What an instruction does with Strings, as far as the scan needs it: an inline character
// read or length of a String, pushing a constant String, or a StringBuffer's charAt or
// append(char) run in place, which calls the method only in its rare case.
enum class StringUse : uint8_t { None, CharacterRead, Length, Constant, BufferInPlace };

// The guarded loops of a method: innermost loops of that shape, with no handler in them and
// entered only by their goto, with at least one such access (or range-tested access). `map` holds its
// instructions and branches, `handlerAt` the handler entries, `stores` the
// offsets of the stores to a local word (iinc included), `strings` what the instruction at
// an offset does with Strings, `nonNull` whether a local is known non-null at an offset.
std::vector<GuardedLoop> guardedLoops(std::span<const uint8_t> code, const std::vector<bool>& handlerAt,
                                      const InstructionMap& map,
                                      const std::function<const std::vector<uint32_t>&(uint32_t)>& stores,
                                      const std::function<StringUse(uint32_t)>& strings,
                                      const std::function<bool(uint32_t local, uint32_t pc)>& nonNull);

}  // namespace brevanic::compiler::translate
