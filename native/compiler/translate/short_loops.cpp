// Short loops. The shape sought:
//
//        iconst s (bipush, sipush); istore i
//        goto test
//   body: ...                      (no backward branch, no handler)
//        iinc i c                  (c >= 1, the loop's only store to i, run on every turn)
//   test: iload i; bound; if_icmplt body      (or bound; iload i; if_icmpgt body)
//
// i starts at s and grows by c on every turn, so the body runs at most ceil((bound - s) / c)
// times; with s and bound below 2^30 in size and c below 2^15, i never wraps on the way. A
// step that some turns skip (`if (ready) i++`, a `continue` past it) bounds nothing: such a
// loop may run for ever and keeps its poll.
#include "compiler/translate/short_loops.h"

#include <algorithm>
#include <optional>

#include "compiler/translate/instruction_reading.h"
#include "compiler/verify/bytecode.h"

namespace brevanic::compiler::translate {

namespace op = verify::op;

namespace {

constexpr int32_t kLargestConstant = 1 << 30;

bool small(int32_t c) { return c > -kLargestConstant && c < kLargestConstant; }

}  // namespace

std::vector<uint32_t> shortLoops(std::span<const uint8_t> code, const std::vector<bool>& handlerAt,
                                 const InstructionMap& map,
                                 const std::function<const std::vector<uint32_t>&(uint32_t)>& stores) {
  if (!map.complete) return {};
  const std::vector<uint32_t>& pcs = map.pcs;
  std::vector<uint32_t> found;
  for (size_t k = 2; k < pcs.size(); ++k) {
    const uint32_t branch = pcs[k];
    const uint8_t opcode = code[branch];
    if (opcode != op::if_icmpeq + 2 && opcode != op::if_icmpeq + 4) continue;  // if_icmplt, if_icmpgt
    const bool below = opcode == op::if_icmpeq + 2;
    const uint32_t test = pcs[k - 2];
    std::optional<uint32_t> index = loadedLocal(code, below ? test : pcs[k - 1], op::iload);
    std::optional<int32_t> bound = pushedIntConstant(code, below ? pcs[k - 1] : test);
    const uint32_t body = uint32_t(int32_t(branch) + int16_t(verify::u2At(code, branch + 1)));
    std::optional<size_t> at = map.positionOf(body);
    if (!index || !bound || !small(*bound) || body >= test || !at || *at < 3) continue;
    // Entered by `s; istore i; goto test`.
    const uint32_t jump = pcs[*at - 1];
    std::optional<int32_t> start = pushedIntConstant(code, pcs[*at - 3]);
    if (code[jump] != op::goto_ || uint32_t(int32_t(jump) + int16_t(verify::u2At(code, jump + 1))) != test ||
        intStored(code, pcs[*at - 2]) != index || !start || !small(*start)) {
      continue;
    }
    auto inLoop = [&](uint32_t pc) { return pc >= body && pc <= branch; };
    const std::vector<uint32_t>& indexStores = stores(*index);
    if (std::count_if(indexStores.begin(), indexStores.end(), inLoop) != 1) continue;
    const uint32_t increment = *std::find_if(indexStores.begin(), indexStores.end(), inLoop);
    std::optional<int32_t> step = incrementOf(code, increment, *index);
    if (!step || *step < 1) continue;
    const int64_t turns = (int64_t(*bound) - *start + *step - 1) / *step;
    if (turns > kUnpolledTurns) continue;
    const bool entered = std::any_of(map.edges.begin(), map.edges.end(), [&](auto edge) {
      auto [source, target] = edge;
      if (inLoop(target) && !inLoop(source) && source != jump) return true;
      if (target > test && target <= branch) return true;
      return inLoop(source) && target <= source && source != branch;
    });
    if (entered || std::any_of(handlerAt.begin() + body, handlerAt.begin() + branch + 1, [](bool h) { return h; })) {
      continue;
    }
    if (map.skips(body, increment, branch)) continue;
    found.push_back(branch);
  }
  return found;
}

}  // namespace brevanic::compiler::translate
