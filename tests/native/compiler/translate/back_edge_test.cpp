// A loop that keeps a reference on the operand stack across its back edge: a shape javac
// and ecj never emit, written here as bytecode. Before the poll the reference leaves its
// scratch register for its home, so the poll's mask covers it.
#include <gtest/gtest.h>

#include <atomic>

#include "class_writer.h"
#include "compiler/classfile/parser.h"
#include "compiler/codegen/block_code_sink.h"
#include "compiler/translate/method_compiler.h"
#include "test_indexer.h"

namespace brevanic::compiler::translate {
namespace {

// Nothing outside the method is used.
struct NoEnvironment final : Environment {
  Target selfClass() override { return {}; }
  Result<ResolvedField> field(uint16_t, uint8_t) override { return Error{}; }
  Result<ResolvedMethod> method(uint16_t, uint8_t) override { return Error{}; }
  Result<ResolvedClass> classAt(uint16_t) override { return Error{}; }
  Result<Target> arrayOf(uint16_t) override { return Error{}; }
  Result<std::vector<Target>> arrayLevels(uint16_t, uint32_t) override { return Error{}; }
  Target primitiveArray(uint8_t) override { return {}; }
  Target string(uint16_t) override { return {}; }
  Target message(const std::string&) override { return {}; }
  std::vector<StaticConstant> staticConstants() override { return {}; }
};

// static Object keep(Object o, int n), parsed: o stays on the stack while n counts down.
struct KeepMethod {
  KeepMethod() {
    compiler::testing::ClassWriter w;
    uint16_t object = w.cls("java/lang/Object");
    std::vector<uint8_t> code = {
        0x2A,              // 0: aload_0
        0x84, 0x01, 0xFF,  // 1: iinc 1, -1
        0x1B,              // 4: iload_1
        0x9D, 0xFF, 0xFC,  // 5: ifgt 1
        0xB0,              // 8: areturn
    };
    std::vector<uint8_t> map = {0, 1,                             // one frame
                                0, 1,                             // at pc 1
                                0, 2, 7, uint8_t(object >> 8), uint8_t(object), 1,  // [Object, int]
                                0, 1, 7, uint8_t(object >> 8), uint8_t(object)};    // [Object]
    w.method(0x8, "keep", "(Ljava/lang/Object;I)Ljava/lang/Object;", 2, 2, code, {},
             {w.attribute("StackMap", map)});
    bytes = w.bytes();
    Result<const classfile::ClassFile*> parsed =
        classfile::parseClassFile({bytes, "A"}, names, indexer, arena);
    if (parsed.ok()) file = *parsed;
  }

  names::NameTables names{names::NameTable(names::kNameShape, nullptr),
                          names::NameTable(names::kNameShape, nullptr),
                          names::NameTable(names::kSignatureShape, nullptr)};
  compiler::testing::TestIndexer indexer;
  Arena arena{1 << 20};
  std::vector<uint8_t> bytes;
  const classfile::ClassFile* file = nullptr;
};

TEST(BackEdge, ReferencesOnTheStackMoveToTheirHomesBeforeThePoll) {
  KeepMethod keep;
  ASSERT_NE(keep.file, nullptr);
  codegen::BlockCodeSink sink;
  codegen::ArmCodeGenerator generator(sink);
  MethodCompiler compiler(generator, sink);
  compiler.keepCallSiteRecords(true);
  NoEnvironment env;
  CompiledMethod m = compiler.translate(*keep.file, keep.file->methods[0], 0, env);
  ASSERT_FALSE(m.failure);
  EXPECT_EQ(compiler.stats().polls, 1u);
  EXPECT_EQ(compiler.stats().pollsWithReferencesMoved, 1u);
  // o: local 0 in r4 (bit 0) and stack entry 0's home, r6 (bit 2).
  ASSERT_EQ(compiler.callSiteRecords().size(), 1u);
  const CallSiteRecord& poll = compiler.callSiteRecords()[0];
  EXPECT_EQ(poll.pc, 5u);
  EXPECT_EQ(poll.maskWords, std::vector<uint32_t>{0b101});
  ASSERT_EQ(poll.below.size(), 2u);
  EXPECT_EQ(poll.below[0], Location::Home);
}

// Ways back that javac and ecj never emit, written as bytecode: a switch whose targets lie
// behind it, a handler that catches its own throw. Each could spin without bound, so each
// polls.
struct HiddenLoops {
  HiddenLoops() {
    compiler::testing::ClassWriter w;
    uint16_t throwable = w.cls("java/lang/Throwable");
    // static int around(int k): 0: iload_0; 1: tableswitch default 0, [0] -> 20; 20: iconst_0; ireturn
    std::vector<uint8_t> around = {0x1A, 0xAA, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0,
                                   0, 0, 0, 19, 0x03, 0xAC};
    std::vector<uint8_t> aroundMap = {0, 2, 0, 0, 0, 1, 1, 0, 0, 0, 20, 0, 1, 1, 0, 0};
    w.method(0x8, "around", "(I)I", 1, 1, around, {}, {w.attribute("StackMap", aroundMap)});
    // static void rethrow(Throwable t): 0: aload_0; 1: athrow, caught at 1 for [1, 2)
    std::vector<uint8_t> rethrow = {0x2A, 0xBF};
    std::vector<uint8_t> rethrowMap = {0, 1, 0, 1, 0, 1, 7, uint8_t(throwable >> 8), uint8_t(throwable),
                                       0, 1, 7, uint8_t(throwable >> 8), uint8_t(throwable)};
    w.method(0x8, "rethrow", "(Ljava/lang/Throwable;)V", 1, 1, rethrow, {{1, 2, 1, 0}},
             {w.attribute("StackMap", rethrowMap)});
    bytes = w.bytes();
    Result<const classfile::ClassFile*> parsed =
        classfile::parseClassFile({bytes, "A"}, names, indexer, arena);
    if (parsed.ok()) file = *parsed;
    else error = parsed.error().message;
  }

  names::NameTables names{names::NameTable(names::kNameShape, nullptr),
                          names::NameTable(names::kNameShape, nullptr),
                          names::NameTable(names::kSignatureShape, nullptr)};
  compiler::testing::TestIndexer indexer;
  Arena arena{1 << 20};
  std::vector<uint8_t> bytes;
  const classfile::ClassFile* file = nullptr;
  std::string error;
};

TEST(BackEdge, ASwitchBackAndAHandlerReachedFromBehindPoll) {
  HiddenLoops loops;
  ASSERT_NE(loops.file, nullptr) << loops.error;
  for (const classfile::Method& method : loops.file->methods) {
    codegen::BlockCodeSink sink;
    codegen::ArmCodeGenerator generator(sink);
    MethodCompiler compiler(generator, sink);
    NoEnvironment env;
    CompiledMethod m = compiler.translate(*loops.file, method, 0, env);
    ASSERT_FALSE(m.failure) << method.name << ": " << m.failure->message;
    EXPECT_EQ(compiler.stats().polls, 1u) << method.name;
  }
}

// A stop asked for from another thread ends the translation before its next instruction; the
// same generator compiles the method whole once the flag is down.
TEST(BackEdge, AStopFlagEndsTheTranslationAndTheNextOneCompilesWhole) {
  KeepMethod keep;
  ASSERT_NE(keep.file, nullptr);
  codegen::BlockCodeSink sink;
  codegen::ArmCodeGenerator generator(sink);
  MethodCompiler compiler(generator, sink);
  NoEnvironment env;
  std::atomic<bool> stop = true;
  compiler.stopWhen(&stop);
  EXPECT_THROW(compiler.translate(*keep.file, keep.file->methods[0], 0, env), CompileStopped);
  stop = false;
  CompiledMethod m = compiler.translate(*keep.file, keep.file->methods[0], 0, env);
  EXPECT_FALSE(m.failure);
  EXPECT_GT(m.codeBytes, 0u);
}

}  // namespace
}  // namespace brevanic::compiler::translate
