#pragma once
// The class-file parser: major versions 45 to 48; interprets "Code", "ConstantValue",
// "StackMap" (inside "Code") and "Exceptions" and skips every other attribute.
#include <cstdint>
#include <span>
#include <string_view>

#include "compiler/classfile/class_file.h"
#include "compiler/core/arena.h"
#include "compiler/core/class_data_pool.h"
#include "compiler/core/error.h"
#include "compiler/names/name_table.h"
#include "compiler/names/signature.h"

namespace brevanic::compiler::classfile {

struct ParseInput {
  std::span<const std::uint8_t> bytes;  // copied bytes of the class file; never kept
  std::string_view expectedName;        // the dotted name the class is loaded under
};

// Parses one class file into the arena. Names become name and signature values at once (run-
// time parts of the tables grow), referenced classes get indexes from the indexer. Errors:
// any format violation: Error "class format error in " + expectedName; a class file naming
// another class: NoClassDefFoundError "class not found: " + expectedName + " (used in " +
// expectedName + ")"; the arena's or the class-data pool's budget: OutOfMemory. With a
// class-data pool, the class's bulky data (the pool's values and member references, each
// method's bytecode, exception table and stack map) comes from it, owned by the ClassFile.
Result<const ClassFile*> parseClassFile(const ParseInput& input, names::NameTables& names,
                                        names::ClassIndexer& classes, Arena& arena,
                                        ClassDataPool* classData = nullptr);

// Name checks shared with the linker.
bool isValidSimpleName(std::string_view name);      // fields and methods
bool isValidClassName(std::string_view name);        // '/' or '.' separators; arrays as descriptors
bool isValidFieldDescriptor(std::string_view descriptor);
bool isValidMethodDescriptor(std::string_view descriptor);

}  // namespace brevanic::compiler::classfile
