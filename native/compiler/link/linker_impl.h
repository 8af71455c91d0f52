#pragma once
// Internal helpers shared by the linker's source files.
#include <string_view>

#include "compiler/link/linker.h"

namespace brevanic::compiler::link {

struct Linker::Impl {
  static LinkClass& findOrCreate(Linker& l, std::string_view name);
  static void enter(Linker& l, std::unique_ptr<LinkClass> c);
  static LinkClass& adoptImageClass(Linker& l, std::string_view name, ImageClassView view);
  static void link(Linker& l, LinkClass& c);
  static void load(Linker& l, LinkClass& c);
  static void parse(Linker& l, LinkClass& c, std::span<const std::uint8_t> bytes);
  static void makeArray(Linker& l, LinkClass& c);
  static LinkClass& primitiveClass(Linker& l, char letter);
  static void prepare(Linker& l, LinkClass& c);
  static LinkClass& resolveClass(Linker& l, const LinkClass& current, std::uint16_t cpIndex);
  static bool accessible(const LinkClass& from, const LinkClass& owner, std::uint32_t flags);
  static std::string name(const Linker& l, const names::NameTable& table, NameValue value);
};

// The package of a class (the name up to its last '.'), arrays by their innermost element.
std::string_view packageOf(const LinkClass& c);
bool samePackage(const LinkClass& a, const LinkClass& b);

}  // namespace brevanic::compiler::link
