/*
 * Works out the run order with a depth-first search over class indices. The classes are first
 * indexed by name, then each gets a sorted dependency list from its superclass chain and from a
 * scan of its initialiser's bytecode. The recursive visit shares the marks, the current path and
 * the result, and appends a class once its dependencies have been visited.
 */
#include "init_order.h"

#include <algorithm>
#include <map>
#include <set>

#include "compiler/verify/bytecode.h"

namespace brevanic::tools::image {

using compiler::link::LinkClass;
using compiler::link::MethodDesc;

namespace {

// Names of the classes a static initialiser's code uses actively, in code order.
std::vector<std::string_view> usedClasses(const LinkClass& c, const MethodDesc& clinit) {
  std::vector<std::string_view> used;
  const auto& pool = c.file->pool;
  std::span<const std::uint8_t> code = clinit.method->code;
  for (std::uint32_t pc = 0; pc < code.size();) {
    std::uint64_t length = compiler::verify::instructionLength(code, pc);
    // A zero length would leave pc where it is and loop forever, so the scan ends and keeps the
    // names found so far.
    if (length == 0) break;
    std::uint8_t op = code[pc];
    if (pc + 2 < code.size()) {
      // Operands are big-endian: bytes 01 02 give index 258.
      std::uint16_t index = std::uint16_t(code[pc + 1] << 8 | code[pc + 2]);
      switch (op) {
        case 0xb2: case 0xb3: case 0xb8:  // getstatic, putstatic, invokestatic
          if (const auto* ref = pool.memberRef(index)) used.push_back(ref->className);
          break;
        case 0xbb:  // new
          used.push_back(pool.className(index));
          break;
        default:
          break;
      }
    }
    pc += std::uint32_t(length);
  }
  return used;
}

}  // namespace

InitOrder orderInitializers(const std::vector<const LinkClass*>& classes) {
  std::map<std::string_view, std::size_t> position;
  for (std::size_t i = 0; i < classes.size(); ++i) position[classes[i]->name] = i;

  // Dependencies in class-table order.
  std::vector<std::vector<std::size_t>> dependencies(classes.size());
  for (std::size_t i = 0; i < classes.size(); ++i) {
    std::set<std::size_t> deps;
    // The whole chain is walked because a superclass without an initialiser is not in position,
    // while one further up may be.
    for (const LinkClass* s = classes[i]->super; s; s = s->super) {
      auto found = position.find(s->name);
      if (found != position.end()) deps.insert(found->second);
    }
    for (std::string_view name : usedClasses(*classes[i], *staticInitializer(*classes[i]))) {
      auto found = position.find(name);
      // Using its own statics is no dependency; it would otherwise show up as the cycle "A -> A".
      if (found != position.end() && found->second != i) deps.insert(found->second);
    }
    dependencies[i].assign(deps.begin(), deps.end());
  }

  InitOrder order;
  enum class Mark { None, Active, Done };
  std::vector<Mark> marks(classes.size(), Mark::None);
  std::vector<std::size_t> path;
  auto visit = [&](auto& self, std::size_t i) -> void {
    if (marks[i] == Mark::Done) return;
    // An active class is still on the path. With path A, B and B depending on A, this records "A
    // -> B -> A" and returns, so B is appended before A.
    if (marks[i] == Mark::Active) {
      std::string cycle;
      auto from = std::find(path.begin(), path.end(), i);
      for (auto it = from; it != path.end(); ++it) cycle += classes[*it]->name + " -> ";
      order.cycles.push_back(cycle + classes[i]->name);
      return;
    }
    marks[i] = Mark::Active;
    path.push_back(i);
    for (std::size_t d : dependencies[i]) self(self, d);
    path.pop_back();
    marks[i] = Mark::Done;
    order.classes.push_back(classes[i]);
  };

  auto system = position.find("java.lang.System");
  if (system != position.end()) {
    // Marking it done up front keeps the search from appending it again or visiting its
    // dependencies on its behalf.
    marks[system->second] = Mark::Done;
    order.classes.push_back(classes[system->second]);
  }
  for (std::size_t i = 0; i < classes.size(); ++i) visit(visit, i);
  return order;
}

}  // namespace brevanic::tools::image
