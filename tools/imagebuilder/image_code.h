#pragma once
// The compiled code of the image: every method laid out in one block code sink at virtual
// code addresses, then written as the image's code region with one symbol per method, its
// code map and the listing of method ranges. Words whose value depends on where things end
// up stay symbolic for the linker.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "asm_writer.h"
#include "compiler/codegen/arm_code_generator.h"
#include "compiler/codegen/block_code_sink.h"
#include "compiler/link/class_model.h"
#include "compiler/verify/verifier.h"

namespace brevanic::tools::image {

struct MethodRange {
  std::string symbol;
  std::string javaName;   // "java.lang.Object.toString()Ljava/lang/String;"
  std::uint32_t entry = 0, end = 0;  // virtual code addresses
};

class ImageCode {
 public:
  ImageCode();

  // Compiles a verified method with code (not abstract, not native) and gives it its symbol.
  const MethodRange& compile(const compiler::link::LinkClass& owner,
                             const compiler::link::MethodDesc& method,
                             const compiler::verify::MethodFacts& facts);

  // The entry of methods without code (abstract methods, empty slots): the error trap stub.
  std::uint32_t errorTrap() const { return errorTrap_; }

  // A symbol of the sink standing for an image object or a static, by its assembly name.
  std::uint32_t symbolId(const std::string& name);

  // The assembly expression of a code address.
  static std::string codeExpression(std::uint32_t virtualAddress);
  static std::int64_t codeOffset(std::uint32_t virtualAddress);

  // Writes the code region, its code map (label ci_codemap_0) and answers the listing lines
  // "offset size symbol javaName", offsets from the region's start.
  void write(AsmWriter& out) const;
  std::string listing() const;

  std::uint32_t regionBytes() const;
  std::size_t callSiteCount() const { return sink_.callSites().size(); }

 private:
  Word targetWord(const codegen::Target& target) const;
  std::string branchText(const codegen::Relocation& r) const;

  codegen::BlockCodeSink sink_;
  codegen::ArmCodeGenerator generator_;
  std::uint32_t errorTrap_ = 0;
  std::vector<MethodRange> methods_;
  std::map<std::string, std::uint32_t> symbolIds_;
  std::vector<std::string> symbolNames_;  // by id - 1
};

}  // namespace brevanic::tools::image
