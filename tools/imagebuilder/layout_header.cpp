// The generated C++ header and the stub runtime of the image writer.
#include <cstdio>

#include "compiler/codegen/runtime_entry.h"
#include "image_writer.h"
#include "layout/class_layout.h"
#include "layout/image_header.h"
#include "layout/string_layout.h"
#include "symbols.h"

namespace brevanic::tools::image {

using compiler::link::FieldDesc;
using compiler::link::MethodDesc;

namespace {

// Formats one definition line: type std::uint32_t, name kImageStringCount and value 12 give
// "inline constexpr std::uint32_t kImageStringCount = 12;".
std::string constant(std::string_view type, std::string_view name, std::int64_t value) {
  return "inline constexpr " + std::string(type) + " " + std::string(name) + " = " +
         std::to_string(value) + ";\n";
}

}  // namespace

// Builds two texts in one pass over the classes: h holds the constants inside the namespace,
// symbols the extern "C" declarations, which are appended once that namespace is closed.
std::string ImageWriter::layoutHeader() const {
  std::string h =
      "// Written by the image builder: the layout of the class image as native code reads it.\n"
      "#pragma once\n\n#include <cstdint>\n\n#include \"layout/class_layout.h\"\n"
      "#include \"layout/image_header.h\"\n\nnamespace brevanic::image {\n\n";
  h += constant("std::uint32_t", "kClassRecordBytes", sizeof(kernel::ClassRecord));
  h += constant("std::uint32_t", "kMemberRecordBytes", sizeof(kernel::MethodRecord));
  h += constant("std::uint32_t", "kImageHeaderBytes", sizeof(kernel::ImageHeader));
  // The slot position is counted in 4-byte words, and the header gives it in bytes.
  h += constant("std::uint32_t", "kVTableFirstSlotOffset", kernel::kVTableFirstSlotWord * 4);
  h += constant("std::uint32_t", "kStringObjectBytes", kernel::kStringObjectBytes);
  h += constant("std::uint32_t", "kImageClassCount", std::int64_t(classes_.classes().size()));
  h += constant("std::uint32_t", "kImageStringCount", std::int64_t(strings_.size()));
  h += constant("std::uint32_t", "kStaticDataBytes", staticBytes_);
  h += constant("std::uint32_t", "kReferenceStaticBytes", referenceStaticBytes_);

  std::string symbols = "extern \"C\" {\nextern brevanic::kernel::ImageHeader ci_header;\n";
  for (const ImageClass& ic : classes_.classes()) {
    // Entries without a linked class get no declarations, yet kImageClassCount above still counts
    // them.
    if (!ic.link) continue;
    const auto& c = *ic.link;
    symbols += "extern brevanic::kernel::ClassRecord " + classSymbol(c.name) + ";\n";
    if (hasVTable(c)) symbols += "extern brevanic::kernel::VTable " + vtableSymbol(c.name) + ";\n";
    // Primitive and array classes have a record, and a vtable where hasVTable says so, but no
    // constants of their own.
    if (c.isPrimitive() || c.isArray()) continue;
    std::string ns = mangle(c.name);
    h += "\n// " + c.name + "\nnamespace " + ns + " {\n";
    h += constant("std::int32_t", "kClassIndex", c.index);
    h += constant("std::uint32_t", "kInstanceSize", c.instanceSize);
    h += constant("std::uint32_t", "kVirtualSlots", c.virtualSlots);
    for (const FieldDesc& f : c.fields) {
      // Constants are written under the declaring class only, and a negative offset means there is
      // no position to publish.
      if (f.owner != &c || f.offset < 0) continue;
      if (f.isStatic()) {
        const Statics& s = statics_.at(&c);
        // Static offsets are relative to the class's reference or primitive block, so the base is
        // added: base 64 and offset 8 give 72. Instance offsets below are written as they stand.
        h += constant("std::uint32_t", "kStatic_" + mangle(f.name),
                      (f.isReference() ? s.referenceBase : s.primitiveBase) + f.offset);
      } else {
        h += constant("std::uint32_t", "kField_" + mangle(f.name), f.offset);
      }
    }
    for (const MethodDesc& m : c.methods) {
      if (m.owner != &c || m.slot < 0) continue;
      // The descriptor is part of the name because overloads share a method name and would
      // otherwise define the same constant twice.
      h += constant("std::uint32_t", "kSlot_" + mangle(m.name) + "__" + mangle(m.descriptor),
                    m.slot);
    }
    h += "}  // namespace " + ns + "\n";
  }
  h += "\n}  // namespace brevanic::image\n\n" + symbols + "}\n";
  return h;
}

// Writes one weak function per native and runtime entry. Each loads the address of its own name
// into r0 and branches to ci_missing_entry, so the handler can tell which one was called.
std::string ImageWriter::stubRuntime() const {
  AsmWriter out;
  out.raw("@ Stand-ins for the runtime entries and natives the class image refers to, written by");
  out.raw("@ the image builder. Each is weak, so the kernel's own definition wins.");
  out.raw("\t.syntax unified\n\t.arm");
  out.raw("\t.section .note.GNU-stack,\"\",%progbits");
  std::vector<std::string> functions(natives_.begin(), natives_.end());
  // Relies on the entries being numbered from 0 without gaps up to Count.
  for (auto e = 0u; e < unsigned(codegen::RuntimeEntry::Count); ++e) {
    functions.emplace_back(codegen::runtimeEntrySymbol(codegen::RuntimeEntry(e)));
  }
  out.section(".text");
  for (std::size_t i = 0; i < functions.size(); ++i) {
    out.align(4);
    out.raw("\t.weak " + functions[i]);
    out.raw("\t.type " + functions[i] + ", %function");
    out.label(functions[i], false);
    out.instruction("ldr r0, =.Lname" + std::to_string(i));
    out.instruction("b ci_missing_entry");
    // Places the literal that the ldr above reads straight after the branch, where it is not
    // executed and stays within the reach of a pc-relative load.
    out.raw("\t.ltorg");
  }
  out.section(".section .rodata");
  // Must walk the same unchanged vector as the loop above, since the index i is what ties .Lname
  // labels to their uses.
  for (std::size_t i = 0; i < functions.size(); ++i) {
    out.label(".Lname" + std::to_string(i), false);
    out.raw("\t.asciz \"" + functions[i] + "\"");
  }
  return out.text();
}

}  // namespace brevanic::tools::image
