// Accepted code: the states the verifier computes and the facts it hands the compiler.
#include <gtest/gtest.h>

#include <map>

#include "test_world.h"

namespace brevanic::compiler::verify::testing {
namespace {

#define CP(x) std::uint8_t((x) >> 8), std::uint8_t((x) & 0xff)

// Records the state before every instruction of the first method.
class Recorder final : public StateObserver {
 public:
  void beforeInstruction(std::size_t method, std::uint32_t pc, std::span<const Type> locals,
                         std::span<const Type> stack) override {
    if (method == 0) states[pc] = {{locals.begin(), locals.end()}, {stack.begin(), stack.end()}};
  }
  struct State {
    std::vector<Type> locals, stack;
  };
  std::map<std::uint32_t, State> states;
};

MethodSpec spec(std::string name, std::string descriptor, std::uint32_t flags,
                std::vector<std::uint8_t> code, std::vector<MethodSpec::Frame> frames = {}) {
  MethodSpec m;
  m.name = std::move(name);
  m.descriptor = std::move(descriptor);
  m.flags = flags;
  m.code = std::move(code);
  m.frames = std::move(frames);
  return m;
}

void expectVerifies(TestWorld& world, const MethodSpec& m, Recorder* recorder = nullptr,
                    std::vector<MethodFacts>* facts = nullptr) {
  Status status = verifyMethods(world, {&m}, facts, recorder);
  EXPECT_TRUE(status.ok()) << status.error().message;
}

TEST(Verifier, NewInsideConditionalArgumentsCrossesBranches) {
  // new Sample(flag ? 1 : 0), with a copy of the new object kept in local 1 meanwhile.
  TestWorld world;
  Type u = uninitialized(0), sample = world.find("t.Sample");
  MethodSpec m = spec("m", "(I)V", classfile::acc::kStatic,
                      {0xbb, CP(cp::Sample),       // 0: new Sample
                       0x59, 0x59, 0x4c,           // 3: dup, dup, astore_1
                       0x1a, 0x99, 0x00, 0x07,     // 6: iload_0, ifeq 14
                       0x04, 0xa7, 0x00, 0x04,     // 10: iconst_1, goto 15
                       0x03,                       // 14: iconst_0
                       0xb7, CP(cp::SampleInitI),  // 15: invokespecial <init>(I)V
                       0x57, 0xb1},                // 18: pop, return
                      {{14, {kInt, uninit(0)}, {uninit(0), uninit(0)}},
                       {15, {kInt, uninit(0)}, {uninit(0), uninit(0), kInt}}});
  Recorder recorder;
  expectVerifies(world, m, &recorder);
  EXPECT_EQ(recorder.states[15].stack, (std::vector<Type>{u, u, type::kInteger}));
  // After the constructor every copy is the initialised class.
  EXPECT_EQ(recorder.states[18].stack, (std::vector<Type>{sample}));
  EXPECT_EQ(recorder.states[18].locals[1], sample);
}

TEST(Verifier, ConstructorBranchesBeforeSuperAndSetsOwnField) {
  TestWorld world;
  MethodSpec m = spec("<init>", "(I)V", 0,
                      {0x1b, 0x99, 0x00, 0x08,              // 0: iload_1, ifeq 9
                       0x2a, 0x04, 0xb5, CP(cp::SampleCount),  // 4: this.count = 1 (before super)
                       0x2a, 0xb7, CP(cp::BaseInit),        // 9: super()
                       0x2a, 0x03, 0xb5, CP(cp::BaseInherited),  // 13: this.inherited = 0
                       0xb1},
                      {{9, {kThisItem, kInt}, {}}});
  Recorder recorder;
  expectVerifies(world, m, &recorder);
  EXPECT_EQ(recorder.states[9].locals[0], type::kUninitializedThis);
  EXPECT_EQ(recorder.states[13].locals[0], world.find("t.Sample"));
}

TEST(Verifier, ObjectsOwnConstructorHasAnInitialisedThis) {
  TestWorld world;
  world.dropSuperclass();
  MethodSpec m = spec("<init>", "()V", 0, {0xb1});
  expectVerifies(world, m);
}

TEST(Verifier, TwoSlotValuesMoveAsPairs) {
  // take(long, String, double) with the long kept in locals 0-1 and the double built by dup2.
  TestWorld world;
  MethodSpec m = spec("m", "(J)V", classfile::acc::kStatic,
                      {0x1e,                                 // lload_0
                       0x5c, 0x58,                           // dup2, pop2
                       0x01,                                 // aconst_null
                       0x0e, 0x59 + 3, 0x58,                 // dconst_0, dup2, pop2
                       0xb8, CP(cp::SampleTakeLong),         // invokestatic take
                       0x0e, 0x39, 0x02,                     // dconst_0, dstore_2
                       0x03, 0x3e,                           // iconst_0, istore_3 (breaks the double)
                       0x1e, 0x88, 0x57,                     // lload_0, l2i, pop
                       0xb1});
  m.maxStack = 7;
  Recorder recorder;
  expectVerifies(world, m, &recorder);
  EXPECT_EQ(recorder.states[15].locals,
            (std::vector<Type>{type::kLong, type::kLong2, type::kTop, type::kInteger}));
}

TEST(Verifier, HandlersAndSwitchesAcceptMatchingFrames) {
  // try { both switch forms } catch (Exception e) { }
  TestWorld world;
  MethodSpec m = spec("m", "(I)V", classfile::acc::kStatic,
                      {0x1a,                                            // 0: iload_0
                       0xaa, 0, 0, 0, 0, 0, 0x17, 0, 0, 0, 1, 0, 0, 0, 2,  // 1: tableswitch 1..2
                       0, 0, 0, 0x17, 0, 0, 0, 0x17,                   //    -> 24, 24, 24
                       0x1a,                                            // 24: iload_0
                       0xab, 0, 0, 0, 0, 0, 0x13, 0, 0, 0, 1,          // 25: lookupswitch
                       0, 0, 0, 7, 0, 0, 0, 0x13,                      //    7 -> 44, default 44
                       0xb1,                                            // 44: return
                       0x4c, 0xb1},                                     // 45: astore_1, return
                      {{24, {kInt}, {}}, {44, {kInt}, {}}, {45, {kInt}, {object(cp::Exception)}}});
  m.handlers.push_back({0, 44, 45, cp::Exception});
  expectVerifies(world, m);
}

TEST(Verifier, CallsAreFlagged) {
  TestWorld world;
  MethodSpec calls = spec("a", "()V", classfile::acc::kStatic,
                          {0x03, 0xb8, CP(cp::SampleStat), 0x57, 0xb1});
  MethodSpec plain = spec("b", "()V", classfile::acc::kStatic, {0xb1});
  std::vector<MethodFacts> facts;
  ASSERT_TRUE(verifyMethods(world, {&calls, &plain}, &facts).ok());
  EXPECT_EQ(facts[0].flags, kMakesCalls);
  EXPECT_EQ(facts[1].flags, 0u);
}

TEST(Verifier, LocalHintPicksTheMostUsedLocals) {
  TestWorld world;
  // Locals 5, 2, 7 and 1 used 4, 3, 2 and 1 times.
  std::vector<std::uint8_t> code;
  for (auto [local, times] : {std::pair{1, 1}, {7, 2}, {2, 3}, {5, 4}})
    for (int i = 0; i < times; ++i) code.insert(code.end(), {0x84, std::uint8_t(local), 1});
  code.push_back(0xb1);
  MethodSpec m = spec("m", "(IIIIIIII)V", classfile::acc::kStatic, code);
  m.maxLocals = 8;
  std::vector<MethodFacts> facts;
  expectVerifies(world, m, nullptr, &facts);
  EXPECT_EQ(facts[0].localHint, 32768u + 5 + 2 * 32 + 7 * 1024);

  // A use inside a loop weighs more than two outside; fewer locals than three give fewer picks.
  MethodSpec loop = spec("m", "(II)V", classfile::acc::kStatic,
                         {0x84, 0, 1, 0x84, 0, 1,  // 0: local 0 twice
                          0xa7, 0x00, 0x06,        // 6: goto 12
                          0x84, 1, 1,              // 9: loop body: local 1
                          0x1b, 0x9a, 0xff, 0xfc,  // 12: iload_1, ifne 9
                          0xb1},
                         {{9, {kInt, kInt}, {}}, {12, {kInt, kInt}, {}}});
  loop.maxLocals = 2;
  expectVerifies(world, loop, nullptr, &facts);
  EXPECT_EQ(facts[0].localHint, 1024u + 1 + 0 * 32);
}

}  // namespace
}  // namespace brevanic::compiler::verify::testing
