// What single bytecode instructions load or push, for the analyses and folds that look at
// the instructions around the one being translated.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "compiler/verify/bytecode.h"

namespace brevanic::compiler::translate {

// The local an instruction of the given kind (op::iload or op::aload, short and wide forms
// included) reads, if it is one.
inline std::optional<uint32_t> loadedLocal(std::span<const uint8_t> code, uint32_t pc, uint8_t longForm) {
  namespace op = verify::op;
  uint8_t opcode = verify::u1At(code, pc);
  uint8_t shortBase = longForm == op::iload ? uint8_t(op::iload_0) : uint8_t(op::aload_3 - 3);
  if (opcode >= shortBase && opcode < shortBase + 4) return opcode - shortBase;
  if (opcode == longForm) return verify::u1At(code, pc + 1);
  if (opcode == op::wide && verify::u1At(code, pc + 1) == longForm) return verify::u2At(code, pc + 2);
  return std::nullopt;
}

// The int an iconst, bipush or sipush pushes, if the instruction is one.
inline std::optional<int32_t> pushedIntConstant(std::span<const uint8_t> code, uint32_t pc) {
  namespace op = verify::op;
  uint8_t opcode = verify::u1At(code, pc);
  if (opcode >= op::iconst_m1 && opcode <= op::iconst_5) return int32_t(opcode) - 3;
  if (opcode == op::bipush) return int8_t(verify::u1At(code, pc + 1));
  if (opcode == op::sipush) return int16_t(verify::u2At(code, pc + 1));
  return std::nullopt;
}

// The local an istore writes, if the instruction is one.
inline std::optional<uint32_t> intStored(std::span<const uint8_t> code, uint32_t pc) {
  namespace op = verify::op;
  uint8_t opcode = verify::u1At(code, pc);
  if (opcode >= op::istore_0 && opcode < op::istore_0 + 4) return opcode - op::istore_0;
  if (opcode == op::istore) return verify::u1At(code, pc + 1);
  if (opcode == op::wide && verify::u1At(code, pc + 1) == op::istore) return verify::u2At(code, pc + 2);
  return std::nullopt;
}

// The local an iinc (wide or not) changes, if the instruction is one.
inline std::optional<uint32_t> incrementedLocal(std::span<const uint8_t> code, uint32_t pc) {
  namespace op = verify::op;
  if (verify::u1At(code, pc) == op::iinc) return verify::u1At(code, pc + 1);
  if (verify::u1At(code, pc) == op::wide && verify::u1At(code, pc + 1) == op::iinc) return verify::u2At(code, pc + 2);
  return std::nullopt;
}

// The amount of `iinc local c` (wide or not), if the instruction is one.
inline std::optional<int32_t> incrementOf(std::span<const uint8_t> code, uint32_t pc, uint32_t local) {
  namespace op = verify::op;
  if (verify::u1At(code, pc) == op::iinc && verify::u1At(code, pc + 1) == local) {
    return int8_t(verify::u1At(code, pc + 2));
  }
  if (verify::u1At(code, pc) == op::wide && verify::u1At(code, pc + 1) == op::iinc &&
      verify::u2At(code, pc + 2) == local) {
    return int16_t(verify::u2At(code, pc + 4));
  }
  return std::nullopt;
}

}  // namespace brevanic::compiler::translate
