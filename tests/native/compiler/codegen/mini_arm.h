// A tiny interpreter for the straight-line code the generator emits for constants and
// pools (MOV, MVN, ORR, ADD, SUB, BIC with immediates or plain registers, LDR rd, [pc, #n],
// unconditional B), so host tests can check what a sequence computes.
#pragma once

#include <array>
#include <cstdint>
#include <stdexcept>

#include "compiler/codegen/arm_encoding.h"
#include "compiler/codegen/block_code_sink.h"

namespace brevanic::codegen::testing {

struct MiniArm {
  std::array<uint32_t, 16> r{};
  int executed = 0;

  // Runs from `from` until the position reaches `to`.
  void run(const BlockCodeSink& sink, uint32_t from, uint32_t to) {
    for (uint32_t at = from; at != to;) {
      uint32_t word = sink.readWord(at);
      ++executed;
      if (executed > 1000000) throw std::runtime_error("runaway");
      if (word >> 28 != 0xE) throw std::runtime_error("conditional instruction");
      if (isBranch(word) && !(word & 1u << 24)) {
        at = branchTarget(at, word);
        continue;
      }
      if ((word & 0x0FFF0000) == 0x059F0000) {  // LDR rd, [pc, #n]
        r[word >> 12 & 15] = sink.readWord(at + 8 + (word & 0xFFF));
      } else if ((word & 0x0C000000) == 0) {
        r[word >> 12 & 15] = dataProcessing(word);
      } else {
        throw std::runtime_error("unsupported instruction");
      }
      at += 4;
    }
  }

  uint32_t dataProcessing(uint32_t word) const {
    uint32_t op2;
    if (word & 1u << 25) {
      unsigned rotation = 2 * (word >> 8 & 15);
      uint32_t imm = word & 0xFF;
      op2 = rotation ? (imm >> rotation | imm << (32 - rotation)) : imm;
    } else if ((word & 0xFF0) == 0) {
      op2 = r[word & 15];
    } else {
      throw std::runtime_error("shifted operand");
    }
    uint32_t rn = r[word >> 16 & 15];
    switch (DpOp(word >> 21 & 15)) {
      case DpOp::MOV: return op2;
      case DpOp::MVN: return ~op2;
      case DpOp::ORR: return rn | op2;
      case DpOp::ADD: return rn + op2;
      case DpOp::SUB: return rn - op2;
      case DpOp::BIC: return rn & ~op2;
      default: throw std::runtime_error("unsupported data-processing operation");
    }
  }
};

}  // namespace brevanic::codegen::testing
