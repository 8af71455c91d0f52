#pragma once
// A suite compiled on the device, as plain data: the code blocks with every word that depends
// on where things land kept as a relocation, the call sites of the code maps, and the
// suite's own objects (class records with their VTables, string objects, statics) described
// by symbols. A compile into memory installs it at once; the compiled-code store keeps it in
// a file and installs it at a later launch. Nothing in it points into a running VM but the
// absolute targets (image records, image code, image statics), which bind it to one build.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "compiler/codegen/target.h"

namespace brevanic::suites {

using codegen::Target;

// What a relocated word is: a branch (with its 5-bit branch code) or a 32-bit word.
enum class WordKind : std::uint8_t { Word = 0, Branch = 1 };

struct SuiteRelocation {
  std::uint32_t location = 0;  // virtual code address of the word
  WordKind kind = WordKind::Word;
  std::uint8_t branchCode = 0;
  Target target;
};

struct SuiteCallSite {
  std::uint32_t returnAddress = 0;  // virtual code address
  std::vector<std::uint32_t> maskWords;
};

// What a symbol of the suite stands for.
enum class SymbolKind : std::uint8_t {
  Code = 0,          // value: a virtual code address
  ClassRecord = 1,   // value: index in classes
  String = 2,        // value: index in strings
  ReferenceStatics = 3,
  PrimitiveStatics = 4,
};

struct SuiteSymbol {
  SymbolKind kind = SymbolKind::Code;
  std::uint32_t value = 0;
};

struct InterfaceGroupLayout {
  Target interface;
  std::vector<Target> methods;
};

struct ClassLayout {
  std::string name;  // dotted; arrays by descriptor
  std::uint32_t flags = 0;
  std::int32_t instanceSize = 0;
  std::uint32_t depthAndSlots = 0;
  std::uint16_t index = 0;
  Target superclass;  // Absolute 0 for none
  std::vector<Target> interfaces;
  bool hasVTable = false;
  std::vector<std::uint32_t> referenceMap;  // as kernel::referenceMapWords gives it
  Target display[4];                        // ancestors at depths 1-4
  std::uint32_t sizeWord = 0;
  std::vector<Target> slots;
  std::vector<InterfaceGroupLayout> groups;
  Target constructor, staticInitializer, main;  // Absolute 0 for none
};

// A stretch of one method's code, for the names of stack-trace frames.
struct MethodRange {
  std::uint32_t start = 0, end = 0;  // virtual code addresses
  std::string name;                  // "Class.method"
};

// The Throwable class a failed class keeps.
enum class FailureKind : std::uint8_t { Error = 0, NoClassDefFoundError = 1 };

// A class of the JAR that could not be defined, linked or verified, with the error it
// failed with: what a lookup of it by name throws while the suite runs.
struct FailedClass {
  std::string name;  // dotted
  FailureKind kind = FailureKind::Error;
  std::string message;
};

struct CompiledSuite {
  std::vector<std::vector<std::uint8_t>> blocks;  // used bytes of each 8192-byte block
  std::vector<SuiteRelocation> relocations;
  std::vector<SuiteCallSite> callSites;
  std::vector<SuiteSymbol> symbols;  // symbol id - 1
  std::vector<ClassLayout> classes;
  std::vector<std::u16string> strings;
  std::vector<MethodRange> methods;
  std::vector<FailedClass> failed;
  std::uint32_t referenceStaticBytes = 0;
  std::uint32_t primitiveStaticBytes = 0;
};

// Checks every count, index, location and id against what the suite holds (code blocks of at
// most 8192 bytes and kMaxCodeBlocks in all, relocations and call sites inside the used code, symbols and
// runtime entries that exist, a class or string symbol for every record and string index).
// The reason of the first fault, or nothing.
std::optional<std::string> checkCompiledSuite(const CompiledSuite& suite);

}  // namespace brevanic::suites
