// The platform classes and the purpose-written corpus verify without a failure.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "compiler/link/linker.h"
#include "compiler/verify/linked_class.h"

namespace brevanic::compiler::verify {
namespace {

constexpr const char* kRoots[] = {BREVANIC_PLATFORM_CLASSES, BREVANIC_CORPUS_CLASSES};

struct DirSource final : link::ClassSource {
  bool classBytes(std::string_view name, std::vector<std::uint8_t>& bytes) override {
    std::string rel(name);
    for (char& c : rel)
      if (c == '.') c = '/';
    for (const char* root : kRoots) {
      std::ifstream in(std::string(root) + "/" + rel + ".class", std::ios::binary);
      if (!in) continue;
      bytes.assign(std::istreambuf_iterator<char>(in), {});
      return true;
    }
    return false;
  }
};

// Notes whether any instruction ran with an object still uninitialised below another value,
// the shape of `new C(a ? x : y)`.
struct UninitializedAcrossBranches final : StateObserver {
  void beforeInstruction(std::size_t, std::uint32_t, std::span<const Type>,
                         std::span<const Type> stack) override {
    for (std::size_t i = 0; i + 2 < stack.size(); ++i)
      if (isUninitialized(stack[i])) seen = true;
  }
  bool seen = false;
};

TEST(VerifyCorpus, EcjOutputVerifies) {
  DirSource source;
  names::NameTables names{names::NameTable(names::kNameShape, nullptr),
                          names::NameTable(names::kNameShape, nullptr),
                          names::NameTable(names::kSignatureShape, nullptr)};
  link::Linker linker(names, source);
  Verifier verifier;
  UninitializedAcrossBranches observer;
  int verified = 0;
  for (const char* root : kRoots) {
    for (auto& entry : std::filesystem::recursive_directory_iterator(root)) {
      if (entry.path().extension() != ".class") continue;
      std::string name = std::filesystem::relative(entry.path(), root).replace_extension().string();
      for (char& c : name)
        if (c == '/') c = '.';
      Result<link::LinkClass*> cls = linker.lookupClass(name);
      ASSERT_TRUE(cls.ok()) << name << ": " << cls.error().message;
      Result<std::vector<MethodFacts>> facts = verifyLinkedClass(verifier, linker, **cls, &observer);
      EXPECT_TRUE(facts.ok()) << name << ": " << facts.error().message;
      ++verified;
    }
  }
  EXPECT_GT(verified, 15);
  EXPECT_TRUE(observer.seen);
}

}  // namespace
}  // namespace brevanic::compiler::verify
