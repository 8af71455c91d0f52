/*
 * One walk over the bytecode records each instruction start and appends its branch edges in the
 * same order, which lets positions be binary searched and edges be sliced by position.
 */
#include "compiler/translate/instruction_map.h"

#include <algorithm>

#include "compiler/verify/bytecode.h"

namespace brevanic::compiler::translate {

namespace op = verify::op;

namespace {

void addBranchTargets(std::span<const uint8_t> code, uint32_t pc, InstructionMap& map) {
  const uint8_t opcode = code[pc];
  auto edge = [&](int64_t offset) { map.edges.emplace_back(pc, uint32_t(int64_t(pc) + offset)); };
  if ((opcode >= op::ifeq && opcode <= op::goto_) || opcode == op::ifnull || opcode == op::ifnonnull) {
    edge(int16_t(verify::u2At(code, pc + 1)));
    return;
  }
  if (opcode == op::goto_w) {
    edge(verify::s4At(code, pc + 1));
    return;
  }
  if (opcode != op::tableswitch && opcode != op::lookupswitch) return;
  // Operands start at the next multiple of 4 after the opcode: pc 5 gives 8, pc 7 gives 8, pc 8
  // gives 12.
  const uint32_t base = (pc + 4) & ~3u;
  edge(verify::s4At(code, base));
  if (opcode == op::tableswitch) {
    // In 64 bits high - low cannot overflow; high < low adds no case edges.
    int64_t low = verify::s4At(code, base + 4), high = verify::s4At(code, base + 8);
    for (int64_t k = 0; k <= high - low; ++k) edge(verify::s4At(code, base + 12 + 4 * k));
  } else {
    int64_t pairs = verify::s4At(code, base + 4);
    // Each pair is a match, then its offset, so the first offset lies at base + 12.
    for (int64_t k = 0; k < pairs; ++k) edge(verify::s4At(code, base + 12 + 8 * k));
  }
}

}  // namespace

// A pc inside an instruction's operands gives nullopt.
std::optional<size_t> InstructionMap::positionOf(uint32_t pc) const {
  auto it = std::lower_bound(pcs.begin(), pcs.end(), pc);
  if (it == pcs.end() || *it != pc) return std::nullopt;
  return size_t(it - pcs.begin());
}

bool InstructionMap::skips(uint32_t from, uint32_t at, uint32_t to) const {
  return std::any_of(edges.begin(), edges.end(), [&](auto edge) {
    auto [source, target] = edge;
    // A branch to `at` itself still runs it, hence the strict comparison.
    return source >= from && source < at && target > at && target <= to;
  });
}

InstructionMap mapInstructions(std::span<const uint8_t> code) {
  InstructionMap map;
  for (uint32_t pc = 0; pc < code.size();) {
    map.pcs.push_back(pc);
    map.firstEdge.push_back(uint32_t(map.edges.size()));
    addBranchTargets(code, pc, map);
    uint64_t length = verify::instructionLength(code, pc);
    // A zero length would never advance pc.
    if (length == 0) {
      map.complete = false;
      break;
    }
    pc += uint32_t(length);
  }
  // Also needed after the break: edgesOf reads firstEdge[p + 1] for the last position.
  map.firstEdge.push_back(uint32_t(map.edges.size()));
  return map;
}

}  // namespace brevanic::compiler::translate
