// Counted loops. The shape sought is the one compilers give a for loop with its test at the
// bottom:
//
//        start; istore i; goto test
//   body: ...                      (i and a unchanged)
//        step                      (iinc i c, or iload i; s; iadd; istore i)
//        ...                       (i and a unchanged)
//   test: iload i; aload a; arraylength; if_icmplt body
//         (or aload a; arraylength; iload i; if_icmpgt body)
//
// The body is entered only by the test's branch, so i < a.length there (a compared signed,
// the length is never negative). Up to the step i keeps the value the test saw, as long as
// nothing branches from behind the step back in front of it; a is stored nowhere in the
// loop, so it is the array the test measured. Anything that could enter the loop elsewhere
// (a branch from outside, a handler) rules the loop out.
//
// i stays >= 0: it starts so and only grows, by less than 2^30 at a time from below
// a.length, and arrays are shorter than kArrayLengthBound = 2^30, so it never wraps. A
// start is a constant >= 0, or a sum of one or two terms each a constant >= 0 or the index
// of an enclosing counted loop (in [0, 2^30) there); a step adds a constant >= 0 or such an
// index. So both `for (i = 0; ...; i++)` and the sieve's `for (j = i + i; ...; j += i)`
// inside a counted loop over i qualify.
#include "compiler/translate/counted_loops.h"

#include <algorithm>
#include <optional>

#include "compiler/translate/instruction_map.h"
#include "compiler/translate/instruction_reading.h"
#include "compiler/verify/bytecode.h"
#include "layout/object_layout.h"

namespace brevanic::compiler::translate {

namespace op = verify::op;

namespace {

bool pushesNonNegativeConstant(std::span<const uint8_t> code, uint32_t pc) {
  std::optional<int32_t> c = pushedIntConstant(code, pc);
  return c && *c >= 0;
}

}  // namespace

static_assert(2 * uint64_t(kernel::kArrayLengthBound) <= 1u << 31, "two indexes must add up below 2^31");

std::vector<CountedLoop> countedLoops(std::span<const uint8_t> code, const std::vector<bool>& handlerAt,
                                      const InstructionMap& map,
                                      const std::function<const std::vector<uint32_t>&(uint32_t)>& stores) {
  if (!map.complete) return {};
  const std::vector<uint32_t>& pcs = map.pcs;
  const auto& edges = map.edges;

  std::vector<CountedLoop> loops;
  // Whether the value the instruction at position p pushes lies in [0, 2^30): a constant
  // >= 0, or the index of a counted loop found already (an enclosing one: its test lies
  // further on, and tests are visited from the last) in whose stretch p lies.
  auto bounded = [&](size_t p) {
    uint32_t pc = pcs[p];
    if (pushesNonNegativeConstant(code, pc)) return true;
    std::optional<uint32_t> local = loadedLocal(code, pc, op::iload);
    return local && std::any_of(loops.begin(), loops.end(), [&](const CountedLoop& l) {
             return l.index == *local && pc >= l.body && pc < l.increment;
           });
  };
  // The first position of a value ending at position p that is one or two bounded terms
  // (added), or nothing.
  auto boundedSum = [&](size_t p) -> std::optional<size_t> {
    if (bounded(p)) return p;
    if (code[pcs[p]] == op::iadd && p >= 2 && bounded(p - 1) && bounded(p - 2)) return p - 2;
    return std::nullopt;
  };
  for (size_t k = pcs.size(); k-- > 3;) {
    const uint32_t test = pcs[k];
    const uint8_t opcode = code[test];
    if (opcode != op::if_icmpeq + 2 && opcode != op::if_icmpeq + 4) continue;  // if_icmplt, if_icmpgt
    const uint32_t body = uint32_t(int32_t(test) + int16_t(verify::u2At(code, test + 1)));
    if (body >= test) continue;
    // The comparison's operands, read right before it.
    const uint32_t t0 = pcs[k - 3], t1 = pcs[k - 2], t2 = pcs[k - 1];
    std::optional<uint32_t> index, array;
    if (opcode == op::if_icmpeq + 2 && code[t2] == op::arraylength) {
      index = loadedLocal(code, t0, op::iload);
      array = loadedLocal(code, t1, op::aload);
    } else if (opcode == op::if_icmpeq + 4 && code[t1] == op::arraylength) {
      array = loadedLocal(code, t0, op::aload);
      index = loadedLocal(code, t2, op::iload);
    }
    if (!index || !array) continue;
    // In front of the body: start; istore i; goto test.
    std::optional<size_t> at = map.positionOf(body);
    if (!at || *at < 3) continue;
    const uint32_t jump = pcs[*at - 1], store = pcs[*at - 2];
    if (code[jump] != op::goto_ || uint32_t(int32_t(jump) + int16_t(verify::u2At(code, jump + 1))) != t0) continue;
    if (intStored(code, store) != index) continue;
    std::optional<size_t> start = boundedSum(*at - 3);
    if (!start) continue;
    // The single store to i in the loop is its step; a is not stored in it.
    auto inLoop = [&](uint32_t pc) { return pc >= body && pc <= test; };
    const std::vector<uint32_t>& indexStores = stores(*index);
    if (std::count_if(indexStores.begin(), indexStores.end(), inLoop) != 1) continue;
    const uint32_t step = *std::find_if(indexStores.begin(), indexStores.end(), inLoop);
    // The step's first instruction: iinc, or the iload i of iload i; s; iadd; istore i
    // (either order of the terms).
    uint32_t stepStart = step;
    if (std::optional<int32_t> c = incrementOf(code, step, *index)) {
      if (*c < 0) continue;
    } else {
      std::optional<size_t> p = map.positionOf(step);
      if (!p || *p < 3 || code[pcs[*p - 1]] != op::iadd) continue;
      size_t a = *p - 3, b = *p - 2;
      if (loadedLocal(code, pcs[a], op::iload) != index) std::swap(a, b);
      if (loadedLocal(code, pcs[a], op::iload) != index || !bounded(b) || pcs[*p - 3] < body) continue;
      stepStart = pcs[*p - 3];
    }
    const std::vector<uint32_t>& arrayStores = stores(*array);
    if (std::any_of(arrayStores.begin(), arrayStores.end(), inLoop)) continue;
    // Nothing enters the loop but the goto to the test and the back edge, nor the middle of
    // the start or the step; no handler starts in it; nothing behind the step branches back
    // in front of it.
    bool entered = std::any_of(edges.begin(), edges.end(), [&](auto edge) {
      auto [source, target] = edge;
      if (target > pcs[*start] && target <= jump) return true;
      if (target > stepStart && target <= step) return true;
      if (target > jump && target <= test && !inLoop(source) && !(source == jump && target == t0)) return true;
      if (target > t0 && target <= test) return true;
      return source > stepStart && source < test && target >= body && target <= stepStart;
    });
    if (entered) continue;
    if (std::any_of(handlerAt.begin() + body, handlerAt.begin() + test + 1, [](bool h) { return h; })) continue;
    loops.push_back({body, stepStart, *array, *index});
  }
  return loops;
}

}  // namespace brevanic::compiler::translate
