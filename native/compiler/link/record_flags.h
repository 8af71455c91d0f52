#pragma once
// The flags word of a class record, for the image's classes and a suite's alike.
#include <cstdint>

#include "compiler/link/class_model.h"

namespace brevanic::compiler::link {

// How the runtime treats a class whose record is written.
struct RecordKind {
  bool initialisedLazily = false;  // program and suite classes; else initialised at start-up
  bool named = false;              // an API class of the image, with member records
  bool visibleByName = false;      // found by name without being named
};

std::uint32_t recordFlags(const LinkClass& c, RecordKind kind);

}  // namespace brevanic::compiler::link
