// The platform classes and the purpose-written corpus verify without a failure.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../corpus_classes.h"
#include "compiler/link/linker.h"
#include "compiler/verify/linked_class.h"

namespace brevanic::compiler::verify {
namespace {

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
  testing::CorpusSource source;
  names::NameTables names{names::NameTable(names::kNameShape, nullptr),
                          names::NameTable(names::kNameShape, nullptr),
                          names::NameTable(names::kSignatureShape, nullptr)};
  link::Linker linker(names, source);
  Verifier verifier;
  UninitializedAcrossBranches observer;
  int verified = 0;
  for (const std::string& name : testing::corpusClassNames()) {
    Result<link::LinkClass*> cls = linker.lookupClass(name);
    ASSERT_TRUE(cls.ok()) << name << ": " << cls.error().message;
    Result<std::vector<MethodFacts>> facts = verifyLinkedClass(verifier, linker, **cls, &observer);
    EXPECT_TRUE(facts.ok()) << name << ": " << facts.error().message;
    ++verified;
  }
  EXPECT_GT(verified, 15);
  EXPECT_TRUE(observer.seen);
}

}  // namespace
}  // namespace brevanic::compiler::verify
