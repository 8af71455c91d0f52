#include "opcode_coverage.h"

#include "compiler/verify/bytecode.h"

namespace brevanic::tools {

using compiler::verify::isLegalOpcode;
using compiler::verify::opcodeName;

void OpcodeCoverage::beforeInstruction(std::size_t method, std::uint32_t pc,
                                       std::span<const compiler::verify::Type>,
                                       std::span<const compiler::verify::Type>) {
  ++counts_[methods_[method].code[pc]];
}

void OpcodeCoverage::print(std::FILE* out) const {
  int legal = 0, used = 0;
  for (int op = 0; op < 256; ++op) {
    if (!isLegalOpcode(static_cast<std::uint8_t>(op))) continue;
    ++legal;
    if (counts_[op]) ++used;
  }
  std::fprintf(out, "opcodes: %d of %d used", used, legal);
  const char* separator = "; unused:";
  for (int op = 0; op < 256; ++op) {
    if (!isLegalOpcode(static_cast<std::uint8_t>(op)) || counts_[op]) continue;
    std::fprintf(out, "%s %s", separator, opcodeName(static_cast<std::uint8_t>(op)));
    separator = "";
  }
  std::fprintf(out, "\n");
}

}  // namespace brevanic::tools
