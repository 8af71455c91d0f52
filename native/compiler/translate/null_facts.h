// Locals known non-null where control joins, found before a method is translated.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "compiler/classfile/class_file.h"
#include "compiler/translate/instruction_map.h"

namespace brevanic::compiler::translate {

// For each offset that starts a frame (frameAt) the locals below 64 known non-null on every
// way in, as bit n for local n (index = offset; other offsets hold nothing useful). Offset 0
// knows nothing; a handler knows what is known before every instruction of its range (an
// exception leaves the locals as they were before the instruction that threw) and on any
// other way in. `map` holds the method's instructions and branches. When the flow does not
// settle, nothing is known anywhere.
std::vector<uint64_t> nonNullOnEntry(std::span<const uint8_t> code, const std::vector<bool>& frameAt,
                                     std::span<const classfile::ExceptionHandler> handlers,
                                     const InstructionMap& map);

}  // namespace brevanic::compiler::translate
