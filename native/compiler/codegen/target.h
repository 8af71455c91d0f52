// A target outside the instruction being written: what a branch goes to, or what a literal
// word holds. The generator never computes the address of anything outside the method it
// compiles; it passes such targets on to the code sink, which resolves them at once (device
// back ends) or leaves them to the linker (the host image back end).
#pragma once

#include <cstdint>

#include "compiler/codegen/runtime_entry.h"

namespace brevanic::codegen {

enum class TargetKind : uint8_t {
  Absolute,      // id: a real address (a device back end's resolved value)
  CodeAddress,   // id: a virtual code address of this compile
  DataAddress,   // id: a data reference or an absolute data address
  RuntimeEntry,  // id: a RuntimeEntry
  Symbol,        // id: a symbol of the sink (a method entry, a class record, a string, a static)
};

struct Target {
  TargetKind kind = TargetKind::Absolute;
  uint32_t id = 0;
  int32_t offset = 0;  // added to the resolved value

  static constexpr Target absolute(uint32_t address) { return {TargetKind::Absolute, address, 0}; }
  static constexpr Target code(uint32_t virtualAddress) {
    return {TargetKind::CodeAddress, virtualAddress, 0};
  }
  static constexpr Target data(uint32_t reference) { return {TargetKind::DataAddress, reference, 0}; }
  static constexpr Target runtime(RuntimeEntry entry, int32_t offset = 0) {
    return {TargetKind::RuntimeEntry, uint32_t(entry), offset};
  }
  static constexpr Target symbol(uint32_t id, int32_t offset = 0) {
    return {TargetKind::Symbol, id, offset};
  }

  friend constexpr bool operator==(const Target&, const Target&) = default;
};

}  // namespace brevanic::codegen
