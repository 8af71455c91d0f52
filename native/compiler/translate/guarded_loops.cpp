// Guarded loops. The shape sought is a for loop with its test at the bottom:
//
//        goto test
//   body: ...                      (i, the bound and the arrays unchanged; no inner loop)
//        iinc i c                  (c >= 1, the loop's only store to i)
//        ...                       (the bound and the arrays unchanged)
//   test: iload i; bound; if_icmplt body      (or bound; iload i; if_icmpgt body)
//
// bound is an int constant, `iload n` or `aload s; invoke length`. The accesses are the
// places where the body pushes `aload a; iload i` (or `iload v` of a stepped local, before
// its iinc) and, when `iconst k; iadd` (or isub) follows, adds k to i: the index of the
// element instruction that uses a is then i + k. A pair the scan reads wrongly (the sum
// feeding something else) only makes the guard ask more; the translator skips a check only
// where the array and index it meets have the origins of such a pair. A String read is only
// taken where the character read follows at once with nothing branching in between (so the
// String and the index it takes are the ones pushed there), and is then known by its offset.
// An array read at a local behind a test of that local against a constant limit (`v >= 0
// && v < limit`, reached only through the test) is an access too, guarded by the limit.
// A short loop without such accesses and without calls is taken for the reference locals
// it reads through (an index, a constant, getfield or arraylength right after the aload)
// that the loop does not store and null facts do not know to be non-null.
#include "compiler/translate/guarded_loops.h"

#include <algorithm>
#include <optional>

#include "compiler/translate/instruction_map.h"
#include "compiler/translate/instruction_reading.h"
#include "compiler/verify/bytecode.h"
#include "layout/object_layout.h"

namespace brevanic::compiler::translate {

namespace op = verify::op;

namespace {

// Bytecode bytes up to which a loop is copied: the copy doubles its code.
constexpr uint32_t kLargestCopied = 1024;
// Up to which a loop is copied for its null checks alone, when it makes no call: a turn of
// a longer loop, or of one that calls, spends little on them.
constexpr uint32_t kLargestCopiedForNullChecks = 64;

bool calls(uint8_t opcode) {
  return (opcode >= op::invokevirtual && opcode <= op::invokeinterface) || opcode == op::new_ ||
         opcode == op::newarray || opcode == op::anewarray || opcode == op::multianewarray ||
         opcode == op::athrow || opcode == op::monitorenter || opcode == op::monitorexit;
}

}  // namespace

std::vector<GuardedLoop> guardedLoops(std::span<const uint8_t> code, const std::vector<bool>& handlerAt,
                                      const InstructionMap& map,
                                      const std::function<const std::vector<uint32_t>&(uint32_t)>& stores,
                                      const std::function<StringUse(uint32_t)>& strings,
                                      const std::function<bool(uint32_t local, uint32_t pc)>& nonNull) {
  if (!map.complete) return {};
  const std::vector<uint32_t>& pcs = map.pcs;
  const auto& edges = map.edges;

  std::vector<GuardedLoop> loops;
  for (size_t k = 2; k + 1 < pcs.size(); ++k) {
    GuardedLoop loop;
    const uint32_t branch = pcs[k];
    const uint8_t opcode = code[branch];
    if (opcode != op::if_icmpeq + 2 && opcode != op::if_icmpeq + 4) continue;  // if_icmplt, if_icmpgt
    const bool below = opcode == op::if_icmpeq + 2;
    // The comparison's operands, read right before it: i and the bound, or i and
    // `aload s; invoke length`.
    const bool stringLength = k >= 3 && strings(pcs[below ? k - 1 : k - 2]) == StringUse::Length;
    loop.test = pcs[stringLength ? k - 3 : k - 2];
    loop.body = uint32_t(int32_t(branch) + int16_t(verify::u2At(code, branch + 1)));
    loop.end = pcs[k + 1];
    if (loop.body >= loop.test || loop.end - loop.body > kLargestCopied) continue;
    const uint32_t indexAt = below ? loop.test : pcs[k - 1];
    const uint32_t boundAt = below ? pcs[k - 1] : loop.test;
    std::optional<uint32_t> index = loadedLocal(code, indexAt, op::iload);
    if (!index) continue;
    loop.index = *index;
    auto inLoop = [&](uint32_t pc) { return pc >= loop.body && pc <= branch; };
    auto storedInLoop = [&](uint32_t local) {
      const std::vector<uint32_t>& localStores = stores(local);
      return std::any_of(localStores.begin(), localStores.end(), inLoop);
    };
    if (stringLength) {
      std::optional<uint32_t> n = loadedLocal(code, below ? pcs[k - 2] : loop.test, op::aload);
      if (!n || storedInLoop(*n)) continue;
      loop.boundKind = GuardedLoop::Bound::StringLength;
      loop.bound = int32_t(*n);
    } else if (std::optional<int32_t> c = pushedIntConstant(code, boundAt)) {
      loop.bound = *c;
    } else if (std::optional<uint32_t> n = loadedLocal(code, boundAt, op::iload); n && *n != loop.index) {
      if (storedInLoop(*n)) continue;
      loop.boundKind = GuardedLoop::Bound::Local;
      loop.bound = int32_t(*n);
    } else {
      continue;
    }
    std::optional<size_t> at = map.positionOf(loop.body);
    if (!at || *at < 1) continue;
    loop.jump = pcs[*at - 1];
    if (code[loop.jump] != op::goto_ ||
        uint32_t(int32_t(loop.jump) + int16_t(verify::u2At(code, loop.jump + 1))) != loop.test) {
      continue;
    }
    // The single store to i in the loop is its step, by a constant >= 1.
    const std::vector<uint32_t>& indexStores = stores(loop.index);
    if (std::count_if(indexStores.begin(), indexStores.end(), inLoop) != 1) continue;
    loop.increment = *std::find_if(indexStores.begin(), indexStores.end(), inLoop);
    std::optional<int32_t> step = incrementOf(code, loop.increment, loop.index);
    if (!step || *step < 1) continue;
    // Entered only by the goto and the back edge, nor in the middle of the test; nothing
    // behind the step branches back in front of it; no inner loop and no handler.
    bool entered = std::any_of(edges.begin(), edges.end(), [&](auto edge) {
      auto [source, target] = edge;
      if (target >= loop.body && target <= branch && !inLoop(source) && source != loop.jump) return true;
      if (target > loop.test && target <= branch) return true;
      if (inLoop(source) && target <= source && source != branch) return true;
      return false;
    });
    if (entered) continue;
    if (std::any_of(handlerAt.begin() + loop.body, handlerAt.begin() + branch + 1, [](bool h) { return h; })) continue;
    // With the step of i by 1 on every way round (nothing before it branches past it), so
    // that i cannot wrap and the loop makes bound - s turns, the locals stepped once by a
    // constant >= 1 and stored nowhere else in the loop.
    std::optional<size_t> from = map.positionOf(loop.body);
    const bool stepsEveryTurn = !map.skips(loop.body, loop.increment, branch);
    bool everyTurn = *step == 1 && stepsEveryTurn;
    for (size_t p = *from; everyTurn && pcs[p] < loop.test; ++p) {
      std::optional<uint32_t> local = incrementedLocal(code, pcs[p]);
      if (!local || *local == loop.index) continue;
      std::optional<int32_t> d = incrementOf(code, pcs[p], *local);
      const std::vector<uint32_t>& localStores = stores(*local);
      if (*d < 1 || std::count_if(localStores.begin(), localStores.end(), inLoop) != 1) continue;
      loop.stepped.push_back({*local, pcs[p], *d});
    }
    // The accesses before the step of their index: `aload a` of an array the loop does not
    // store, or a String (such a local, or a constant) whose character read follows at once.
    auto steps = [&](uint32_t local) {
      return local == loop.index ||
             std::any_of(loop.stepped.begin(), loop.stepped.end(), [&](auto& v) { return v.local == local; });
    };
    auto reached = [&](uint32_t from, uint32_t to) {
      return std::any_of(edges.begin(), edges.end(), [&](auto edge) { return edge.second > from && edge.second <= to; });
    };
    for (size_t p = *from; pcs[p] < loop.test; ++p) {
      std::optional<uint32_t> array = loadedLocal(code, pcs[p], op::aload);
      const bool constant = !array && strings(pcs[p]) == StringUse::Constant;
      std::optional<uint32_t> index = array || constant ? loadedLocal(code, pcs[p + 1], op::iload) : std::nullopt;
      if (!index || !steps(*index)) continue;
      const uint32_t step = loop.incrementOf(*index);
      if (pcs[p + 1] >= step || (array && storedInLoop(*array))) continue;
      int32_t offset = 0;
      size_t use = p + 2;
      if (pcs[p + 3] < step) {
        std::optional<int32_t> c = pushedIntConstant(code, pcs[p + 2]);
        uint8_t sum = code[pcs[p + 3]];
        if (c && sum == op::iadd) offset = *c, use = p + 4;
        if (c && sum == op::iadd + 4) offset = -*c, use = p + 4;  // isub
      }
      // The read must take the String and index pushed here: nothing branches in between.
      const bool read = pcs[use] < loop.test && strings(pcs[use]) == StringUse::CharacterRead;
      if ((read && reached(pcs[p], pcs[use])) || (!read && constant)) continue;
      GuardedLoop::Kind kind = GuardedLoop::Kind::Array;
      if (read) {
        kind = constant ? GuardedLoop::Kind::ConstantString : GuardedLoop::Kind::String;
        loop.characterReads.push_back(pcs[use]);
        // `aload a` before the constant and an element load of a right after the read: the
        // element's index is the character read.
        std::optional<uint32_t> table = p > *from ? loadedLocal(code, pcs[p - 1], op::aload) : std::nullopt;
        const uint8_t element = pcs[use + 1] < loop.test ? code[pcs[use + 1]] : 0;
        if (constant && table && !storedInLoop(*table) && element >= op::iaload && element <= op::saload &&
            !reached(pcs[p - 1], pcs[use + 1])) {
          loop.characterIndexed.push_back({*table, pcs[p], pcs[use + 1], 0});
        }
      }
      const uint32_t object = constant ? pcs[p] : *array;
      auto known = std::find_if(loop.accesses.begin(), loop.accesses.end(), [&](const GuardedLoop::Access& a) {
        return a.kind == kind && a.array == object && a.index == *index;
      });
      if (known == loop.accesses.end()) {
        loop.accesses.push_back({kind, object, *index, offset, offset});
      } else {
        known->low = std::min(known->low, offset);
        known->high = std::max(known->high, offset);
      }
    }
    // Range-tested accesses: `iload v; iflt skip; iload v; limit; if_icmpge skip` entered
    // only through its test, then `aload a; iload v` before skip with v stored nowhere in
    // between.
    for (size_t p = *from; p + 5 < pcs.size() && pcs[p + 5] < loop.test; ++p) {
      std::optional<uint32_t> v = loadedLocal(code, pcs[p], op::iload);
      if (!v || code[pcs[p + 1]] != op::ifeq + 2 || loadedLocal(code, pcs[p + 2], op::iload) != v ||
          code[pcs[p + 4]] != op::if_icmpeq + 3) {
        continue;
      }
      std::optional<int32_t> limit = pushedIntConstant(code, pcs[p + 3]);
      const uint32_t skip = uint32_t(int32_t(pcs[p + 1]) + int16_t(verify::u2At(code, pcs[p + 1] + 1)));
      const uint32_t after = pcs[p + 5];
      if (!limit || *limit < 0 || skip <= after || skip > loop.test ||
          uint32_t(int32_t(pcs[p + 4]) + int16_t(verify::u2At(code, pcs[p + 4] + 1))) != skip) {
        continue;
      }
      const bool bypassed = std::any_of(edges.begin(), edges.end(), [&](auto edge) {
        auto [source, target] = edge;
        return target > pcs[p] && target < skip && !(source >= after && source < skip);
      });
      const std::vector<uint32_t>& indexStores = stores(*v);
      if (bypassed || std::any_of(indexStores.begin(), indexStores.end(),
                                  [&](uint32_t at) { return at > pcs[p] && at < skip; })) {
        continue;
      }
      for (size_t q = p + 5; pcs[q + 1] < skip; ++q) {
        std::optional<uint32_t> array = loadedLocal(code, pcs[q], op::aload);
        if (!array || loadedLocal(code, pcs[q + 1], op::iload) != v || storedInLoop(*array)) continue;
        if (std::none_of(loop.ranged.begin(), loop.ranged.end(),
                         [&](auto& r) { return r.array == *array && r.index == *v && r.from == after; })) {
          loop.ranged.push_back({*array, *v, *limit, after, skip});
        }
      }
    }
    std::erase_if(loop.stepped, [&](const GuardedLoop::Stepped& v) {
      return std::none_of(loop.accesses.begin(), loop.accesses.end(), [&](auto& a) { return a.index == v.local; });
    });
    // A step on every way round makes at most bound - s turns unless it carries i past
    // 2^31 - 1, where i wraps and the loop goes round again: a step of 1 from below the
    // bound cannot, nor one of c < 2^15 below a String's count, a constant at most 2^31 - c
    // or, once the guard passed, a bound within an access's length (high >= 0).
    loop.fewTurnsCounted =
        stepsEveryTurn &&
        (*step == 1 || loop.boundKind == GuardedLoop::Bound::StringLength ||
         (loop.boundKind == GuardedLoop::Bound::Constant && int64_t(loop.bound) + *step - 1 <= INT32_MAX) ||
         std::any_of(loop.accesses.begin(), loop.accesses.end(),
                     [&](const GuardedLoop::Access& a) { return a.index == loop.index && a.high >= 0; }));
    // A constant bound the guard could never pass leaves the loop as it is.
    if (loop.boundKind == GuardedLoop::Bound::Constant &&
        std::any_of(loop.accesses.begin(), loop.accesses.end(), [&](const GuardedLoop::Access& a) {
          return a.index == loop.index && int64_t(loop.bound) + a.high > int64_t(kernel::kArrayLengthBound);
        })) {
      continue;
    }
    if (!loop.accesses.empty() || !loop.ranged.empty()) {
      loops.push_back(std::move(loop));
      continue;
    }
    // Without accesses: the reference locals not stored, not known non-null, and read
    // through right after their push (an index, a field or the length follows), of a short
    // loop that makes no call.
    if (loop.end - loop.body > kLargestCopiedForNullChecks) continue;
    bool call = false;
    for (size_t p = *from; pcs[p] <= branch; ++p) {
      call |= calls(code[pcs[p]]);
      std::optional<uint32_t> object = loadedLocal(code, pcs[p], op::aload);
      if (!object || storedInLoop(*object) || nonNull(*object, loop.body) ||
          std::find(loop.nonNull.begin(), loop.nonNull.end(), *object) != loop.nonNull.end()) {
        continue;
      }
      const uint8_t use = code[pcs[p + 1]];
      if (loadedLocal(code, pcs[p + 1], op::iload) || pushedIntConstant(code, pcs[p + 1]) || use == op::getfield ||
          use == op::arraylength) {
        loop.nonNull.push_back(*object);
      }
    }
    if (!call && !loop.nonNull.empty()) loops.push_back(std::move(loop));
  }
  return loops;
}

uint32_t GuardedLoop::incrementOf(uint32_t local) const {
  for (const Stepped& v : stepped) {
    if (v.local == local) return v.increment;
  }
  return increment;
}

}  // namespace brevanic::compiler::translate
