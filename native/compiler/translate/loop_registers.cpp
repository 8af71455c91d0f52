// Loops whose values can stay in scratch registers: their stretches, how control enters
// them, and the locals and array lengths they read most.
#include "compiler/translate/loop_registers.h"

#include <algorithm>
#include <map>
#include <optional>

#include "compiler/translate/instruction_map.h"
#include "compiler/translate/instruction_reading.h"
#include "compiler/verify/bytecode.h"

namespace brevanic::compiler::translate {

namespace op = verify::op;

namespace {

// Whether the instruction makes no call and moves no long, float or double: int and
// reference locals, constants, int arithmetic (division only by a power of two given by the
// instruction before), element access other than storing references, fields, branches and
// returns. Field and static accesses that turn out to call (a class to initialise) are
// caught while translating.
bool callFree(std::span<const uint8_t> code, uint32_t pc, std::optional<uint32_t> previous) {
  uint8_t opcode = code[pc];
  if (opcode == op::wide) {
    uint8_t wrapped = verify::u1At(code, pc + 1);
    return wrapped == op::iload || wrapped == op::aload || wrapped == op::istore ||
           wrapped == op::astore || wrapped == op::iinc;
  }
  if (opcode <= op::iconst_5 || opcode == op::bipush || opcode == op::sipush || opcode == op::ldc ||
      opcode == op::ldc_w || opcode == op::iload || opcode == op::aload || opcode == op::istore ||
      opcode == op::astore) {
    return true;
  }
  if (opcode >= op::iload_0 && opcode <= op::aload_3) return (opcode - op::iload_0) / 4 == 0 || (opcode - op::iload_0) / 4 == 4;
  if (opcode >= op::istore_0 && opcode <= op::astore_3) return (opcode - op::istore_0) / 4 == 0 || (opcode - op::istore_0) / 4 == 4;
  switch (opcode) {
    case op::iaload: case op::aaload: case op::baload: case op::caload: case op::saload:
    case op::iastore: case op::bastore: case op::castore: case op::sastore:
    case op::pop: case op::pop2: case op::dup: case op::dup_x1: case op::dup_x2: case op::dup2:
    case op::dup2_x1: case op::dup2_x2: case op::swap:
    case op::iadd: case op::isub: case op::imul: case op::ineg: case op::ishl: case op::ishr:
    case op::iushr: case op::iand: case op::ior: case op::ixor: case op::iinc:
    case op::i2b: case op::i2c: case op::i2s:
    case op::goto_: case op::goto_w: case op::tableswitch: case op::lookupswitch:
    case op::ireturn: case op::areturn: case op::return_:
    case op::getstatic: case op::putstatic: case op::getfield: case op::putfield:
    case op::arraylength: case op::ifnull: case op::ifnonnull:
      return true;
    case op::idiv: case op::irem: {
      std::optional<int32_t> c = previous ? pushedIntConstant(code, *previous) : std::nullopt;
      return c && *c >= 2 && (*c & (*c - 1)) == 0;
    }
    default:
      return opcode >= op::ifeq && opcode <= op::if_acmpne;
  }
}

// The local an astore writes, if the instruction is one.
std::optional<uint32_t> referenceStored(std::span<const uint8_t> code, uint32_t pc) {
  uint8_t opcode = code[pc];
  if (opcode >= op::astore_3 - 3 && opcode <= op::astore_3) return opcode - (op::astore_3 - 3);
  if (opcode == op::astore) return verify::u1At(code, pc + 1);
  if (opcode == op::wide && verify::u1At(code, pc + 1) == op::astore) return verify::u2At(code, pc + 2);
  return std::nullopt;
}

bool endsFlow(uint8_t opcode) {
  return opcode == op::goto_ || opcode == op::goto_w || opcode == op::tableswitch ||
         opcode == op::lookupswitch || (opcode >= op::ireturn && opcode <= op::return_) ||
         opcode == op::athrow;
}

}  // namespace

std::vector<LoopRegisters> loopRegisters(std::span<const uint8_t> code, const std::vector<bool>& handlerAt,
                                         const InstructionMap& map,
                                         const std::function<const std::vector<uint32_t>&(uint32_t)>& stores,
                                         const std::function<bool(uint32_t)>& inMemory,
                                         const std::function<bool(uint32_t, uint32_t)>& isArray,
                                         const std::function<bool(uint32_t, uint32_t)>& elementsOnly,
                                         const std::function<StringUse(uint32_t)>& strings, size_t most) {
  if (!map.complete) return {};
  const std::vector<uint32_t>& pcs = map.pcs;
  const auto& edges = map.edges;
  std::vector<std::pair<uint32_t, uint32_t>> loops;  // (target, source) of backward branches
  for (auto [source, target] : edges) {
    if (target <= source) loops.emplace_back(target, source);
  }
  // Outermost first: a loop inside a chosen one is covered by it.
  std::sort(loops.begin(), loops.end(), [](auto a, auto b) { return a.second - a.first > b.second - b.first; });

  std::vector<LoopRegisters> found;
  for (const auto& stretch : loops) {
    const uint32_t first = stretch.first, last = stretch.second;
    if (std::any_of(found.begin(), found.end(), [&](const LoopRegisters& l) { return first <= l.last && last >= l.first; })) {
      continue;
    }
    std::optional<size_t> from = map.positionOf(first), to = map.positionOf(last);
    if (!from || !to) continue;
    auto inside = [&](uint32_t pc) { return pc >= first && pc <= last; };
    bool clean = true, rareCalls = false;
    for (size_t p = *from; p <= *to && clean; ++p) {
      const StringUse use = code[pcs[p]] >= op::invokevirtual && code[pcs[p]] <= op::invokeinterface
                                ? strings(pcs[p]) : StringUse::None;
      rareCalls = rareCalls || use == StringUse::BufferInPlace;
      clean = (use == StringUse::CharacterRead || use == StringUse::Length || use == StringUse::BufferInPlace ||
               callFree(code, pcs[p], p > 0 ? std::optional(pcs[p - 1]) : std::nullopt)) &&
              !handlerAt[pcs[p]];
    }
    if (!clean) continue;
    // One way in: a goto from right before first, or falling into first.
    LoopRegisters loop;
    loop.first = first;
    loop.last = last;
    std::vector<uint32_t> ways;
    for (auto [source, target] : edges) {
      if (inside(target) && !inside(source)) ways.push_back(source);
    }
    const bool fallsIn = *from > 0 && !endsFlow(code[pcs[*from - 1]]);
    if (fallsIn && ways.empty()) {
      loop.entry = first;
    } else if (!fallsIn && ways.size() == 1 && *from > 0 && ways[0] == pcs[*from - 1] &&
               code[ways[0]] == op::goto_) {
      loop.entry = ways[0];
    } else {
      continue;
    }
    // Reads weighed by how deep in the stretch's loops they lie.
    auto weight = [&](uint32_t pc) {
      uint32_t depth = uint32_t(std::count_if(loops.begin(), loops.end(), [&](auto l) {
        return l.first >= first && l.second <= last && pc >= l.first && pc <= l.second;
      }));
      return uint64_t(1) << (3 * std::min<uint32_t>(depth, 5));
    };
    // Per local: the weight of its reads as an int and as a reference (stores count for
    // nothing but its kind: a slot used both ways is left alone).
    std::map<uint32_t, uint64_t> ints, references, lengths, elements, characters, counts;
    // Constant Strings read for characters, by the constant-pool entry that pushes them:
    // (weight, the offset of one push).
    std::map<uint32_t, std::pair<uint64_t, uint32_t>> constants;
    for (size_t p = *from; p <= *to; ++p) {
      const uint32_t pc = pcs[p];
      // A character read of a String local pushed right before its index (`aload s; iload
      // i; invoke`, or `aload s; iload i; iconst k; iadd; invoke`).
      if (strings(pc) == StringUse::CharacterRead) {
        auto pushesInt = [&](size_t at) {
          return loadedLocal(code, pcs[at], op::iload).has_value() || pushedIntConstant(code, pcs[at]).has_value();
        };
        std::optional<size_t> pushed;
        if (p >= *from + 2 && pushesInt(p - 1)) {
          pushed = p - 2;
        } else if (p >= *from + 4 && (code[pcs[p - 1]] == op::iadd || code[pcs[p - 1]] == op::isub) &&
                   pushedIntConstant(code, pcs[p - 2]) && pushesInt(p - 3)) {
          pushed = p - 4;
        }
        if (std::optional<uint32_t> s = pushed ? loadedLocal(code, pcs[*pushed], op::aload) : std::nullopt) {
          characters[*s] += weight(pc);
        } else if (pushed && strings(pcs[*pushed]) == StringUse::Constant) {
          const uint32_t push = pcs[*pushed];
          const uint32_t entry = code[push] == op::ldc ? verify::u1At(code, push + 1) : verify::u2At(code, push + 1);
          auto& [w, at] = constants.try_emplace(entry | uint32_t(code[push]) << 16, 0, push).first->second;
          w += weight(pc);
        }
      }
      // A String local whose length is read (`aload s; invoke length`).
      if (p + 1 <= *to && strings(pcs[p + 1]) == StringUse::Length) {
        if (std::optional<uint32_t> s = loadedLocal(code, pc, op::aload)) counts[*s] += weight(pc);
      }
      if (std::optional<uint32_t> local = loadedLocal(code, pc, op::iload)) {
        ints[*local] += weight(pc);
      } else if (std::optional<uint32_t> array = loadedLocal(code, pc, op::aload)) {
        references[*array] += weight(pc);
        // An array read for an element or its length: either way its length is read (the
        // element's bounds check), unless the check is left out.
        if (isArray(first, *array)) lengths[*array] += weight(pc);
        if (elementsOnly(first, *array)) elements[*array] += weight(pc);
      } else if (std::optional<uint32_t> stored = intStored(code, pc)) {
        ints[*stored] += 0;
      } else if (std::optional<uint32_t> reference = referenceStored(code, pc)) {
        references[*reference] += 0;
      } else if (code[pc] == op::iinc || (code[pc] == op::wide && verify::u1At(code, pc + 1) == op::iinc)) {
        ints[code[pc] == op::iinc ? verify::u1At(code, pc + 1) : verify::u2At(code, pc + 2)] += weight(pc);
      }
    }
    auto mixed = [&](uint32_t local) { return ints.count(local) != 0 && references.count(local) != 0; };
    struct Candidate {
      LoopRegisters::Value value;
      uint64_t weight;
    };
    std::vector<Candidate> candidates;
    for (auto [local, w] : ints) {
      if (!mixed(local) && w > 0 && inMemory(local)) candidates.push_back({{local, false, false}, w});
    }
    for (auto [local, w] : references) {
      if (!mixed(local) && w > 0 && inMemory(local)) candidates.push_back({{local, false, true}, w});
    }
    // A local the loop never stores, whose length, elements' or characters' address may stay.
    auto unstored = [&](uint32_t local) {
      const std::vector<uint32_t>& localStores = stores(local);
      return !mixed(local) && std::none_of(localStores.begin(), localStores.end(), inside);
    };
    for (auto [array, w] : lengths) {
      if (unstored(array)) candidates.push_back({{array, true, false}, w});
    }
    for (auto [array, w] : elements) {
      if (!unstored(array)) continue;
      LoopRegisters::Value value{array, false, false};
      value.elements = true;
      candidates.push_back({value, w});
    }
    for (auto [string, w] : characters) {
      if (!unstored(string)) continue;
      LoopRegisters::Value value{string, false, false};
      value.characters = true;
      candidates.push_back({value, w});
    }
    for (const auto& [entry, use] : constants) {
      LoopRegisters::Value value{use.second, false, false};
      value.characters = true;
      value.constant = true;
      candidates.push_back({value, use.first});
    }
    for (auto [string, w] : counts) {
      const std::vector<uint32_t>& stringStores = stores(string);
      if (mixed(string) || lengths.count(string) != 0 ||
          std::any_of(stringStores.begin(), stringStores.end(), inside)) {
        continue;
      }
      LoopRegisters::Value value{string, true, false};
      value.count = true;
      candidates.push_back({value, w});
    }
    std::stable_sort(candidates.begin(), candidates.end(), [](auto& a, auto& b) { return a.weight > b.weight; });
    // A buffer's method run in place takes r2, r3 and lr: one value only, in ip.
    const size_t kept = rareCalls ? std::min<size_t>(most, 1) : most;
    for (size_t k = 0; k < candidates.size() && k < kept; ++k) loop.values.push_back(candidates[k].value);
    if (!loop.values.empty()) found.push_back(std::move(loop));
  }
  return found;
}

}  // namespace brevanic::compiler::translate
