// The independent mask checker: every class of the platform library and of the corpus is
// linked, verified and compiled; at every call site the recorded mask must hold exactly the
// homes of the locals and operand-stack entries that the verifier's type state at that
// bytecode calls references, and no reference may wait in a scratch register across a call
// that returns. The compiler tracks reference flags itself (stack maps and stores), so the
// verifier's state is a second opinion.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <sstream>
#include <string>

#include "../corpus_classes.h"
#include "compiler/codegen/arm_code_generator.h"
#include "compiler/codegen/block_code_sink.h"
#include "compiler/link/linker.h"
#include "compiler/translate/method_compiler.h"
#include "compiler/verify/bytecode.h"
#include "compiler/verify/linked_class.h"

namespace brevanic::compiler::translate {
namespace {

using codegen::CallSiteKind;
using codegen::Home;

// The verifier's type state before every instruction of every method of one class.
struct States final : verify::StateObserver {
  struct State {
    std::vector<verify::Type> locals, stack;
  };
  // Copies both spans, so a state stays usable after the verifier moves on. If an instruction is
  // visited more than once, the last state reported replaces the earlier ones.
  void beforeInstruction(std::size_t method, std::uint32_t pc, std::span<const verify::Type> locals,
                         std::span<const verify::Type> stack) override {
    at[{method, pc}] = {{locals.begin(), locals.end()}, {stack.begin(), stack.end()}};
  }
  // Keyed by method index and pc but not by class, so one States can serve only a single class.
  std::map<std::pair<std::size_t, std::uint32_t>, State> at;
};

// Resolution through the linker; targets are placeholders, as only the masks are looked at.
class LinkedEnvironment final : public Environment {
 public:
  // Keeps references only: the linker and the class must outlive this environment.
  LinkedEnvironment(link::Linker& linker, const link::LinkClass& cls) : linker_(linker), cls_(cls) {}

  Target selfClass() override { return Target::absolute(0x2000); }
  // The opcode, not the constant pool entry, decides whether a static or an instance field is
  // looked up. A linker error is handed back unchanged.
  Result<ResolvedField> field(uint16_t cpIndex, uint8_t opcode) override {
    bool isStatic = opcode == verify::op::getstatic || opcode == verify::op::putstatic;
    Result<const link::FieldDesc*> f = linker_.resolveField(cls_, cpIndex, isStatic);
    if (!f) return f.error();
    ResolvedField out;
    char letter = (*f)->descriptor.empty() ? 'I' : (*f)->descriptor[0];
    // An array field is reported as 'L', so both kinds of reference share one type letter: "[I"
    // gives 'L', "J" stays 'J'.
    out.type = letter == '[' ? 'L' : letter;
    out.offset = (*f)->offset < 0 ? 12 : (*f)->offset;
    out.address = Target::absolute(0x3000);
    return out;
  }
  // Turns the opcode into the linker's invoke kind, with 0 for what is left, such as
  // invokevirtual. The form of dispatch is then chosen from the opcode and the slot the linker
  // found.
  Result<ResolvedMethod> method(uint16_t cpIndex, uint8_t opcode) override {
    uint32_t kind = opcode == verify::op::invokeinterface ? link::kInvokeInterface
                    : opcode == verify::op::invokespecial ? link::kInvokeSpecial
                    : opcode == verify::op::invokestatic  ? link::kInvokeStatic
                                                          : 0;
    Result<const link::MethodDesc*> m = linker_.resolveMethod(cls_, cpIndex, kind);
    if (!m) return m.error();
    ResolvedMethod out;
    if (opcode == verify::op::invokeinterface) {
      out.dispatch = Dispatch::Interface;
      out.interfaceRecord = Target::absolute(0x4000);
      out.slot = uint32_t(std::max((*m)->slot, 0));
    } else if (opcode == verify::op::invokevirtual && (*m)->slot >= 0) {
      out.dispatch = Dispatch::Virtual;
      out.slot = uint32_t((*m)->slot);
    } else {
      // Static and special calls come here, and so does an invokevirtual whose method has no slot
      // (a negative one): all call an entry directly.
      out.entry = Target::absolute(0x9000);
    }
    return out;
  }
  Result<ResolvedClass> classAt(uint16_t cpIndex) override {
    Result<link::LinkClass*> c = linker_.resolveClass(cls_, cpIndex);
    if (!c) return c.error();
    return ResolvedClass{Target::absolute(0x5000), std::nullopt};
  }
  Result<Target> arrayOf(uint16_t) override { return Target::absolute(0x6000); }
  Result<std::vector<Target>> arrayLevels(uint16_t, uint32_t dimensions) override {
    return std::vector<Target>(dimensions, Target::absolute(0x6000));
  }
  Target primitiveArray(uint8_t) override { return Target::absolute(0x7000); }
  Target string(uint16_t) override { return Target::absolute(0x8000); }
  Target message(const std::string&) override { return Target::absolute(0x8800); }
  std::vector<StaticConstant> staticConstants() override { return {}; }

 private:
  link::Linker& linker_;
  const link::LinkClass& cls_;
};

// Mask bits 0 to 5 stand for r4 to r9, and bits from 6 on for frame words counted from sp. With
// shift 0, r5 gives bit 1 and a home at sp + 8 gives 6 + 2 = bit 8. A shift moves frame words down
// only; register bits stay where they are.
uint32_t homeBit(const Home& h, int32_t shift) {
  return h.inRegister ? h.reg - 4u : uint32_t(6 + int32_t(h.spOffset / 4) - shift);
}

// Each mask word carries 31 bits, leaving its top bit out: bit 40 is bit 9 of word 1. A bit past
// the last word reads as clear, so a short mask needs no padding.
bool testBit(const std::vector<uint32_t>& words, uint32_t bit) {
  return bit / 31 < words.size() && (words[bit / 31] >> (bit % 31) & 1);
}

// Differences between one call site's mask and the verifier's state, as text.
std::string checkSite(const CallSiteRecord& site, const CompiledMethod& method,
                      const classfile::Method& code, const States::State& state) {
  std::ostringstream out;
  const codegen::FrameLayout& frame = method.frame;
  // Looks at the return type alone. "()Ljava/lang/String;" ends in ';' and "()[I" has '[' behind
  // the parenthesis, while "(Ljava/lang/String;)V" passes neither test.
  bool referenceResult = code.descriptor.back() == ';' || code.descriptor[code.descriptor.find(')') + 1] == '[';
  // At an epilogue only the returned reference may be live: in r4 (mask 1) at an exit poll, in r5
  // (mask 2) at a monitor exit, where r4 still holds the lock. This must return before state is
  // read, because the caller passes an empty one for these sites.
  if (site.kind == CallSiteKind::ExitPoll || site.kind == CallSiteKind::MonitorExit) {
    uint32_t expected = referenceResult ? (site.kind == CallSiteKind::ExitPoll ? 1 : 2) : 0;
    if (site.maskWords.size() != 1 || site.maskWords[0] != expected) out << " epilogue mask";
    return out.str();
  }
  // At this check the mask counts words from an sp that is frameWords higher than in the body.
  // With 10 frame words, a home at sp + 40 is bit 6 + 10 - 10 = 6.
  int32_t shift = site.kind == CallSiteKind::LargeFrameStackCheck ? int32_t(frame.frameWords) : 0;
  std::vector<bool> expected;
  auto expect = [&](uint32_t bit) {
    if (expected.size() <= bit) expected.resize(bit + 1);
    expected[bit] = true;
  };
  // The lock of a synchronized method sits in r4 and is no local of the verifier's, so its bit is
  // added by hand.
  if (code.flags & classfile::acc::kSynchronized) expect(0);
  for (uint32_t i = 0; i < state.locals.size(); ++i) {
    if (verify::isReference(state.locals[i])) expect(homeBit(frame.local(i), shift));
  }
  // Walks the stack from the bottom, over the entries the site records as below it; entries the
  // verifier has above those are not compared.
  for (size_t i = 0; i < site.below.size(); ++i) {
    if (i >= state.stack.size()) {
      out << " stack deeper than the verifier's";
      break;
    }
    if (!verify::isReference(state.stack[i])) continue;
    switch (site.below[i]) {
      case Location::Home: expect(homeBit(frame.stackEntry(uint32_t(i)), shift)); break;
      case Location::Register:
        // A trap does not return, so a reference left in a scratch register is no error there; nor
        // does it add a bit.
        if (!site.trap) out << " reference in a scratch register at stack " << i;
        break;
      case Location::Local:
        // A copy adds no bit of its own, since the loop over the locals has already counted its
        // local's home. The local must still hold a reference, or the entry would be covered by
        // nothing.
        if (!verify::isReference(state.locals[site.belowValues[i]])) out << " copy of a non-reference local";
        break;
      default: break;
    }
  }
  // Runs to the end of the longer side, so that a bit set beyond the last expected home is
  // reported as extra.
  size_t bits = std::max(expected.size(), site.maskWords.size() * 31);
  for (uint32_t b = 0; b < bits; ++b) {
    bool want = b < expected.size() && expected[b];
    if (want != testBit(site.maskWords, b)) out << " bit " << b << (want ? " missing" : " extra");
  }
  return out.str();
}

TEST(MaskChecker, EveryCallSiteOfTheLibraryAndCorpusAgreesWithTheVerifier) {
  compiler::testing::CorpusSource source;
  names::NameTables names{names::NameTable(names::kNameShape, nullptr),
                          names::NameTable(names::kNameShape, nullptr),
                          names::NameTable(names::kSignatureShape, nullptr)};
  link::Linker linker(names, source);
  verify::Verifier verifier;
  codegen::BlockCodeSink sink({}, 4096);
  codegen::ArmCodeGenerator generator(sink);
  MethodCompiler compiler(generator, sink);
  compiler.keepCallSiteRecords(true);
  int methods = 0, sites = 0, differences = 0;
  for (const std::string& name : compiler::testing::corpusClassNames()) {
    Result<link::LinkClass*> cls = linker.lookupClass(name);
    ASSERT_TRUE(cls.ok()) << name << ": " << cls.error().message;
    // Without a class file there are no methods to compile, and the file is dereferenced below.
    if (!(*cls)->file) continue;
    States states;
    Result<std::vector<verify::MethodFacts>> facts =
        verify::verifyLinkedClass(verifier, linker, **cls, &states);
    ASSERT_TRUE(facts.ok()) << name << ": " << facts.error().message;
    LinkedEnvironment env(linker, **cls);
    const classfile::ClassFile& file = *(*cls)->file;
    for (size_t m = 0; m < file.methods.size(); ++m) {
      const classfile::Method& method = file.methods[m];
      if (!method.hasCode) continue;
      // Records pile up across translations and carry a pc but no method, so older ones would be
      // looked up under this method's index.
      compiler.clearCallSiteRecords();
      // The facts, the recorded states and the file's methods are all indexed by m.
      CompiledMethod compiled = compiler.translate(file, method, (*facts)[m].flags, env);
      if (compiled.failure) {
        ADD_FAILURE() << name << "." << method.name << ": " << compiled.failure->message;
        continue;
      }
      ++methods;
      for (const CallSiteRecord& site : compiler.callSiteRecords()) {
        ++sites;
        // Epilogue sites are judged by the descriptor alone, so they may lack a verifier state;
        // any other site without one ends the test.
        bool epilogue = site.kind == CallSiteKind::ExitPoll || site.kind == CallSiteKind::MonitorExit;
        auto state = states.at.find({m, site.pc});
        ASSERT_TRUE(epilogue || state != states.at.end()) << name << "." << method.name << " pc " << site.pc;
        std::string difference =
            checkSite(site, compiled, method, epilogue ? States::State{} : state->second);
        // Every differing site is counted, but only the first 20 are printed; the total is checked
        // at the end.
        if (!difference.empty() && ++differences <= 20) {
          ADD_FAILURE() << name << "." << method.name << method.descriptor << " pc " << site.pc
                        << ":" << difference;
        }
      }
    }
  }
  EXPECT_EQ(differences, 0);
  // Keeps the test from passing on an empty or badly shrunken corpus, where no differences would
  // prove nothing.
  EXPECT_GT(methods, 400);
  std::printf("%d methods, %d call sites, %u polls (%u with references moved to their homes)\n",
              methods, sites, compiler.stats().polls, compiler.stats().pollsWithReferencesMoved);
}

}  // namespace
}  // namespace brevanic::compiler::translate
