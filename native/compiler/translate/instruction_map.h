// The instruction starts of a method's bytecode and its branch edges, read once per method in
// one pass: what the translation's prescan, the null facts and the loop finders (counted,
// guarded, loop registers) walk instead of decoding the bytes again each.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace brevanic::compiler::translate {

struct InstructionMap {
  std::vector<uint32_t> pcs;                          // every instruction start, ascending
  std::vector<std::pair<uint32_t, uint32_t>> edges;  // (source, target) of every branch
  // Per position in `pcs`, where its edges begin in `edges`; one more entry ends the last.
  std::vector<uint32_t> firstEdge;
  // Every instruction's length could be read; when false, `pcs` ends with the instruction
  // whose length could not be.
  bool complete = true;

  // The index in `pcs` of the instruction that starts at `pc`, if one does.
  std::optional<size_t> positionOf(uint32_t pc) const;
  // Whether a branch from [from, at) lands in (at, to]: in a stretch entered only at
  // `from` and with no backward branch inside, whether a way from `from` to `to` skips the
  // instruction at `at` (a loop's step that some turns leave out).
  bool skips(uint32_t from, uint32_t at, uint32_t to) const;
  // The edges of the instruction at position p.
  std::span<const std::pair<uint32_t, uint32_t>> edgesOf(size_t p) const {
    return std::span(edges).subspan(firstEdge[p], firstEdge[p + 1] - firstEdge[p]);
  }
};

// Maps `code`: the branch targets of goto, the conditional branches and the switches (jsr and
// ret have none the compiler follows).
InstructionMap mapInstructions(std::span<const uint8_t> code);

}  // namespace brevanic::compiler::translate
