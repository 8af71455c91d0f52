#pragma once
// Counts the instructions the verifier passes over, by opcode, and prints which of the
// opcodes the verifier accepts never occurred.
#include <array>
#include <cstdint>
#include <cstdio>
#include <span>

#include "compiler/classfile/class_file.h"
#include "compiler/verify/verifier.h"

namespace brevanic::tools {

class OpcodeCoverage final : public compiler::verify::StateObserver {
 public:
  // The methods of the class about to be verified.
  void setMethods(std::span<const compiler::classfile::Method> methods) { methods_ = methods; }

  void beforeInstruction(std::size_t method, std::uint32_t pc,
                         std::span<const compiler::verify::Type> locals,
                         std::span<const compiler::verify::Type> stack) override;

  // "opcodes: N of M used" and the list of the unused ones.
  void print(std::FILE* out) const;

 private:
  std::span<const compiler::classfile::Method> methods_;
  std::array<std::uint64_t, 256> counts_{};
};

}  // namespace brevanic::tools
