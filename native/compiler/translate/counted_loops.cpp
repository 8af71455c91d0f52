// Counted loops. The shape sought is the one compilers give a for loop with its test at the
// bottom:
//
//        const c (c >= 0); istore i; goto test
//   body: ...                      (i and a unchanged)
//        iinc i 1
//        ...                       (i and a unchanged)
//   test: iload i; aload a; arraylength; if_icmplt body
//         (or aload a; arraylength; iload i; if_icmpgt body)
//
// The body is entered only by the test's branch, so i < a.length there (a compared signed,
// the length is never negative). i starts at c >= 0 and grows by 1 only while below
// a.length, so it never wraps and stays >= 0. Up to the increment i keeps the value the test
// saw, as long as nothing branches from behind the increment back in front of it; a is
// stored nowhere in the loop, so it is the array the test measured. Anything that could
// enter the loop elsewhere (a branch from outside, a handler) rules the loop out.
#include "compiler/translate/counted_loops.h"

#include <algorithm>
#include <optional>

#include "compiler/verify/bytecode.h"

namespace brevanic::compiler::translate {

namespace op = verify::op;

namespace {



// The local an instruction of the given kind (iload 21 / aload 25) reads, if it is one.
std::optional<uint32_t> loaded(std::span<const uint8_t> code, uint32_t pc, uint8_t longForm) {
  uint8_t opcode = code[pc];
  uint8_t shortBase = longForm == op::iload ? op::iload_0 : uint8_t(op::aload_3 - 3);
  if (opcode >= shortBase && opcode < shortBase + 4) return opcode - shortBase;
  if (opcode == longForm) return verify::u1At(code, pc + 1);
  if (opcode == op::wide && verify::u1At(code, pc + 1) == longForm) return verify::u2At(code, pc + 2);
  return std::nullopt;
}

// The local an istore writes, if the instruction is one.
std::optional<uint32_t> intStored(std::span<const uint8_t> code, uint32_t pc) {
  uint8_t opcode = code[pc];
  if (opcode >= op::istore_0 && opcode < op::istore_0 + 4) return opcode - op::istore_0;
  if (opcode == op::istore) return verify::u1At(code, pc + 1);
  if (opcode == op::wide && verify::u1At(code, pc + 1) == op::istore) return verify::u2At(code, pc + 2);
  return std::nullopt;
}

bool pushesNonNegativeConstant(std::span<const uint8_t> code, uint32_t pc) {
  uint8_t opcode = code[pc];
  if (opcode > op::iconst_m1 && opcode <= op::iconst_5) return true;
  if (opcode == op::bipush) return int8_t(verify::u1At(code, pc + 1)) >= 0;
  if (opcode == op::sipush) return int16_t(verify::u2At(code, pc + 1)) >= 0;
  return false;
}

// Whether the instruction at pc is `iinc local 1`.
bool incrementsByOne(std::span<const uint8_t> code, uint32_t pc, uint32_t local) {
  if (code[pc] == op::iinc) return verify::u1At(code, pc + 1) == local && int8_t(verify::u1At(code, pc + 2)) == 1;
  return code[pc] == op::wide && verify::u1At(code, pc + 1) == op::iinc &&
         verify::u2At(code, pc + 2) == local && int16_t(verify::u2At(code, pc + 4)) == 1;
}

}  // namespace

std::vector<CountedLoop> countedLoops(std::span<const uint8_t> code, const std::vector<bool>& handlerAt,
                                      const std::function<std::vector<uint32_t>(uint32_t)>& targets,
                                      const std::function<const std::vector<uint32_t>&(uint32_t)>& stores) {
  std::vector<uint32_t> pcs;
  std::vector<std::pair<uint32_t, uint32_t>> edges;  // (source, target)
  for (uint32_t pc = 0; pc < code.size();) {
    pcs.push_back(pc);
    for (uint32_t t : targets(pc)) edges.emplace_back(pc, t);
    uint64_t length = verify::instructionLength(code, pc);
    if (length == 0) return {};
    pc += uint32_t(length);
  }
  auto positionOf = [&](uint32_t pc) -> std::optional<size_t> {
    auto it = std::lower_bound(pcs.begin(), pcs.end(), pc);
    if (it == pcs.end() || *it != pc) return std::nullopt;
    return size_t(it - pcs.begin());
  };

  std::vector<CountedLoop> loops;
  for (size_t k = 3; k < pcs.size(); ++k) {
    const uint32_t test = pcs[k];
    const uint8_t opcode = code[test];
    if (opcode != op::if_icmpeq + 2 && opcode != op::if_icmpeq + 4) continue;  // if_icmplt, if_icmpgt
    const uint32_t body = uint32_t(int32_t(test) + int16_t(verify::u2At(code, test + 1)));
    if (body >= test) continue;
    // The comparison's operands, read right before it.
    const uint32_t t0 = pcs[k - 3], t1 = pcs[k - 2], t2 = pcs[k - 1];
    std::optional<uint32_t> index, array;
    if (opcode == op::if_icmpeq + 2 && code[t2] == op::arraylength) {
      index = loaded(code, t0, op::iload);
      array = loaded(code, t1, op::aload);
    } else if (opcode == op::if_icmpeq + 4 && code[t1] == op::arraylength) {
      array = loaded(code, t0, op::aload);
      index = loaded(code, t2, op::iload);
    }
    if (!index || !array) continue;
    // In front of the body: c; istore i; goto test.
    std::optional<size_t> at = positionOf(body);
    if (!at || *at < 3) continue;
    const uint32_t jump = pcs[*at - 1], store = pcs[*at - 2], constant = pcs[*at - 3];
    if (code[jump] != op::goto_ || uint32_t(int32_t(jump) + int16_t(verify::u2At(code, jump + 1))) != t0) continue;
    if (intStored(code, store) != index || !pushesNonNegativeConstant(code, constant)) continue;
    // The single store to i in the loop is the increment; a is not stored in it.
    auto inLoop = [&](uint32_t pc) { return pc >= body && pc <= test; };
    const std::vector<uint32_t>& indexStores = stores(*index);
    if (std::count_if(indexStores.begin(), indexStores.end(), inLoop) != 1) continue;
    const uint32_t increment = *std::find_if(indexStores.begin(), indexStores.end(), inLoop);
    if (!incrementsByOne(code, increment, *index)) continue;
    const std::vector<uint32_t>& arrayStores = stores(*array);
    if (std::any_of(arrayStores.begin(), arrayStores.end(), inLoop)) continue;
    // Nothing enters the loop but the goto to the test and the back edge; no handler starts
    // in it; nothing behind the increment branches back in front of it.
    bool entered = std::any_of(edges.begin(), edges.end(), [&](auto edge) {
      auto [source, target] = edge;
      if (target == store || target == jump) return true;
      if (target > jump && target <= test && !inLoop(source) && !(source == jump && target == t0)) return true;
      if (target > t0 && target <= test) return true;
      return source > increment && source < test && target >= body && target < increment;
    });
    if (entered) continue;
    if (std::any_of(handlerAt.begin() + body, handlerAt.begin() + test + 1, [](bool h) { return h; })) continue;
    loops.push_back({body, increment, *array, *index});
  }
  return loops;
}

}  // namespace brevanic::compiler::translate
