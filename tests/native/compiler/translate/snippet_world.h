// Test classes compiled by ecj, parsed and translated into one BlockCodeSink, with an
// environment of stand-ins: static fields in a word array, objects laid out one word per
// field after the header, virtual calls through small vtables, constant strings laid out as the
// image's, and every other class and runtime entry as an address the test gives.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "compiler/classfile/class_file.h"
#include "compiler/codegen/arm_code_generator.h"
#include "compiler/codegen/block_code_sink.h"
#include "compiler/core/arena.h"
#include "compiler/names/name_table.h"
#include "compiler/translate/environment.h"
#include "compiler/translate/method_compiler.h"
#include "layout/string_layout.h"
#include "test_indexer.h"

namespace brevanic::compiler::translate::testing {

// A class record as the allocation stand-in reads it: the VTable address and the object size.
struct ClassStub {
  uint32_t vtable = 0;
  uint32_t size = 0;
};

class SnippetWorld final : public Environment {
 public:
  // Parses the named classes (dotted) from a folder of class files.
  SnippetWorld(const std::string& folder, const std::vector<std::string>& classes,
               codegen::BlockCodeSink::Resolver resolver = {},
               std::optional<uint32_t> plannedBase = std::nullopt);

  // Translates every method with code; verifier flags: makes calls for all of them.
  void compileAll();
  // Translates one method by name (the first with that name).
  CompiledMethod compile(const std::string& cls, const std::string& method);

  const classfile::ClassFile& file(const std::string& cls) const;
  const classfile::Method& method(const std::string& cls, const std::string& name) const;
  CompiledMethod compiled(const std::string& cls, const std::string& name) const;
  codegen::BlockCodeSink& sink() { return *sink_; }
  codegen::ArmCodeGenerator& generator() { return *gen_; }
  MethodCompiler& compiler() { return *compiler_; }
  // After linking at baseAddress: fills the vtables with real code addresses.
  void fillVtables(uint32_t baseAddress);
  std::vector<uint32_t>& statics() { return statics_; }
  // The word of a static field the compiled code uses ("snippets.Polls.ready").
  uint32_t& staticField(const std::string& name) { return statics_.at(staticSlots_.at(name)); }

  // Environment.
  Target selfClass() override;
  Result<ResolvedField> field(uint16_t cpIndex, uint8_t opcode) override;
  Result<ResolvedMethod> method(uint16_t cpIndex, uint8_t opcode) override;
  Result<ResolvedClass> classAt(uint16_t cpIndex) override;
  Result<Target> arrayOf(uint16_t cpIndex) override;
  Result<std::vector<Target>> arrayLevels(uint16_t cpIndex, uint32_t dimensions) override;
  Target primitiveArray(uint8_t typeCode) override;
  Target string(uint16_t cpIndex) override;
  Target message(const std::string&) override { return Target::absolute(0x3800); }
  std::vector<StaticConstant> staticConstants() override { return {}; }

  // Targets of classes and methods outside the test classes; java.lang.Object.<init> by
  // default resolves to objectInit.
  Target objectInit = Target::absolute(0x1000);
  // Names of classes whose references fail to resolve (NoClassDefFoundError).
  std::vector<std::string> missing;

 private:
  struct Key {
    std::string cls, name, descriptor;
    auto operator<=>(const Key&) const = default;
  };
  const classfile::ClassFile* find(std::string_view cls) const;
  int32_t fieldOffset(const classfile::ClassFile& cls, std::string_view name) const;
  int virtualSlot(const classfile::ClassFile& cls, std::string_view name) const;

  names::NameTables names_{names::NameTable(names::kNameShape, nullptr),
                           names::NameTable(names::kNameShape, nullptr),
                           names::NameTable(names::kSignatureShape, nullptr)};
  compiler::testing::TestIndexer indexer_;
  Arena arena_{16 << 20};
  std::map<std::string, const classfile::ClassFile*, std::less<>> files_;
  std::unique_ptr<codegen::BlockCodeSink> sink_;
  std::unique_ptr<codegen::ArmCodeGenerator> gen_;
  std::unique_ptr<MethodCompiler> compiler_;
  std::map<Key, uint32_t> symbols_;
  std::map<Key, CompiledMethod> compiled_;
  std::map<std::string, ClassStub, std::less<>> classStubs_;
  std::map<std::string, std::vector<uint32_t>, std::less<>> vtables_;
  std::vector<uint32_t> statics_ = std::vector<uint32_t>(64, 0);
  // Constant strings (ASCII texts), by their text.
  struct ConstantString {
    alignas(4) uint32_t object[kernel::kStringObjectBytes / 4] = {};
    std::u16string characters;
  };
  std::map<std::string, std::unique_ptr<ConstantString>, std::less<>> constants_;
  std::map<std::string, uint32_t, std::less<>> staticSlots_;
  const classfile::ClassFile* current_ = nullptr;
};

// The address of host memory as a 32-bit target word (meaningful on ARM only).
inline uint32_t wordAddress(const void* p) { return uint32_t(reinterpret_cast<uintptr_t>(p)); }

}  // namespace brevanic::compiler::translate::testing
