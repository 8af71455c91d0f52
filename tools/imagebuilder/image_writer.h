#pragma once
// Lays the image classes out and writes the class image: the assembly source (header and
// descriptor, class records with their member records, VTables with displays and reference
// maps, interface tables, the class table, string objects and the intern table, the three
// name tables, the static-initialiser list, code and code map, statics), the C++ header of
// the layout native code reads, and the listing of method ranges.
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "image_classes.h"
#include "image_code.h"
#include "init_order.h"
#include "string_pool.h"

namespace brevanic::tools::image {

struct ImageOutput {
  std::string assembly;
  std::string layoutHeader;
  std::string listing;  // "region offset size symbol javaName" per method
  // Assembly of weak definitions of every runtime entry and native the image refers to,
  // each stopping the program with its name, so the image links before the kernel has them.
  std::string stubs;
  std::vector<std::string> warnings;
  // "N methods compiled, N call sites, N reschedule polls, N with references moved home, N
  // without a frame".
  std::string report;
};

class ImageWriter {
 public:
  explicit ImageWriter(ImageClasses& classes, std::uint32_t maxRegionBytes = kMaxRegionBytes);

  // Lays out and writes everything; throws std::runtime_error on an inconsistent library.
  ImageOutput write();

  const InitOrder& initOrder() const { return initOrder_; }

 private:
  struct Statics {
    std::uint32_t referenceBase = 0, primitiveBase = 0;
  };

  void compileMethods(std::vector<std::string>& warnings);
  void collectStrings();
  void layOutStatics();
  Word methodCode(const compiler::link::MethodDesc& m) const;
  // A static initialiser's code past its guard: what runs the initialiser itself (the
  // start-up list, the class record's initialiser word) calls.
  Word initializerBody(const compiler::link::MethodDesc& clinit) const;
  Word errorTrapWord() const;
  Word staticAddress(const compiler::link::FieldDesc& f) const;
  std::string classSymbolOf(const compiler::link::LinkClass* c) const;
  std::uint32_t recordFlags(const ImageClass& ic) const;
  bool hasMemberRecords(const ImageClass& ic) const;
  bool recorded(const ImageClass& ic, std::uint32_t accessFlags) const;
  bool hasVTable(const compiler::link::LinkClass& c) const;

  void writeHeader(AsmWriter& out);
  // The code-name table (image_header.h) of the compiled methods without member records.
  void writeCodeNames(AsmWriter& out);
  void writeClassRecord(AsmWriter& out, const ImageClass& ic, std::uint32_t position);
  void writeVTable(AsmWriter& out, const compiler::link::LinkClass& c);
  void writeArray(AsmWriter& out, const std::string& symbol, std::string_view arrayClass,
                  const std::vector<Word>& elements);
  void writeStrings(AsmWriter& out);
  void writeNameTable(AsmWriter& out, const std::string& symbol,
                      const compiler::names::ImageTableBuilder& table);
  std::string layoutHeader() const;
  std::string stubRuntime() const;

  ImageClasses& classes_;
  ImageCode code_;
  StringPool strings_;
  InitOrder initOrder_;
  std::map<const compiler::link::MethodDesc*, Word> methodCode_;
  std::map<const compiler::link::MethodDesc*, std::uint32_t> codeSize_;
  std::map<const compiler::link::MethodDesc*, std::uint32_t> bodyOffset_;
  std::set<std::string> natives_;
  std::map<const compiler::link::LinkClass*, Statics> statics_;
  std::map<const compiler::link::LinkClass*, std::uint32_t> nameString_;
  std::uint32_t referenceStaticBytes_ = 0, staticBytes_ = 0;
  std::uint32_t recordCount_ = 0;
};

}  // namespace brevanic::tools::image
