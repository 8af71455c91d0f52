#pragma once
// What the method compiler asks about the world while it compiles a method of a linked class,
// answered from the linker's classes. How class records, method entries, statics and strings
// are named is the back end's: the host image names them by linker symbols, the device by
// the addresses of the image's records and of the suite's own laid-out objects.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "compiler/link/linker.h"
#include "compiler/translate/environment.h"

namespace brevanic::compiler::translate {

// How the environment names objects and code.
struct LinkNaming {
  std::function<codegen::Target(const link::LinkClass&)> classRecord;
  std::function<codegen::Target(const link::MethodDesc&)> methodEntry;
  std::function<codegen::Target(const link::FieldDesc&)> staticAddress;
  // An interned String of modified UTF-8 text (constants of the pool, link-error messages).
  std::function<codegen::Target(std::string_view modifiedUtf8)> string;
  // The class initialisation check before the use of a class by code of `current`: the
  // static initialiser of the first class from `used` up its superclass chain that has one,
  // unless the chain meets a class initialised at start-up first or that class is `current`
  // or one of its superclasses (initialised already while its code runs).
  std::function<std::optional<codegen::Target>(const link::LinkClass& used,
                                               const link::LinkClass& current)>
      initializer;
  // The entry of Class.newInstanceFrom(Class, Class), which Class.newInstance compiles into,
  // when the linker's java.lang.Class does not hold it (an image class seen through its
  // records, which leave it out).
  std::function<codegen::Target()> newInstanceFrom;
};

// The static initialiser of a class (with code), or null.
const link::MethodDesc* staticInitializer(const link::LinkClass& c);

class LinkedEnvironment final : public Environment {
 public:
  // method: the method compiled, a method of `current` with bytecode; the linker's error
  // context names both.
  LinkedEnvironment(link::Linker& linker, const LinkNaming& naming, const link::LinkClass& current,
                    const link::MethodDesc& method);

  codegen::Target selfClass() override;
  Result<ResolvedField> field(uint16_t cpIndex, uint8_t opcode) override;
  Result<ResolvedMethod> method(uint16_t cpIndex, uint8_t opcode) override;
  Result<ResolvedClass> classAt(uint16_t cpIndex) override;
  Result<codegen::Target> arrayOf(uint16_t cpIndex) override;
  Result<std::vector<codegen::Target>> arrayLevels(uint16_t cpIndex, uint32_t dimensions) override;
  codegen::Target primitiveArray(uint8_t typeCode) override;
  codegen::Target string(uint16_t cpIndex) override;
  codegen::Target message(const std::string& text) override;
  std::vector<StaticConstant> staticConstants() override;

 private:
  Result<codegen::Target> record(std::string_view className);
  std::optional<codegen::Target> newInstanceFrom(const link::MethodDesc& m);

  link::Linker& linker_;
  const LinkNaming& naming_;
  const link::LinkClass& current_;
  bool staticInitializer_;
};

}  // namespace brevanic::compiler::translate
