// Every encoder compared word for word with what the assembler makes of the same
// instruction (encodings.s, assembled at build time).
#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "compiler/codegen/arm_encoding.h"
#include "compiler/codegen/compile_errors.h"

namespace brevanic::codegen {
namespace {

using O = Operand2;
using A = Address;

// One row of the comparison: the instruction as the assembler source spells it, and a function
// that makes its word. It is a function because a branch encodes the distance to its target, so
// its word depends on where it stands.
struct Case {
  const char* text;
  std::function<uint32_t(uint32_t location)> word;
};

// The encoder has already run when this is called, so an encoder that throws does so while the
// table is being built, not in the comparison loop.
Case fixed(const char* text, uint32_t word) {
  return {text, [word](uint32_t) { return word; }};
}
// delta counts from the branch itself, as the assembler's "." does, while the encoded offset
// counts from the pc, 8 bytes further on. So .+8 encodes offset 0, and .+0x2000004 encodes
// 0x1FFFFFC, the furthest forward. The unsigned addition wraps, which lets the long backward
// branch in the table aim below address 0.
Case branch(const char* text, int32_t delta, Cond cond, bool link) {
  return {text, [=](uint32_t at) { return encodeBranch(at, at + uint32_t(delta), branchCode(cond, link)); }};
}

// Rows must stand in the order of encodings.s, because the row number selects both the expected
// word and the address the instruction is encoded for. The text must equal the source line after
// its tab, down to spaces and number format. A new encoder case therefore needs a line in both
// places, at the same position.
const std::vector<Case>& cases() {
  static const std::vector<Case> table = {
      fixed("mov r0, #255", dataProcessing(DpOp::MOV, r0, 0, O::imm(255))),
      fixed("mov r1, #0xFF000000", dataProcessing(DpOp::MOV, r1, 0, O::imm(0xFF000000))),
      fixed("mov r2, #0x3FC", dataProcessing(DpOp::MOV, r2, 0, O::imm(0x3FC))),
      fixed("mov r3, #0xF000000F", dataProcessing(DpOp::MOV, r3, 0, O::imm(0xF000000F))),
      fixed("mvn r4, #0xFF", dataProcessing(DpOp::MVN, r4, 0, O::imm(0xFF))),
      fixed("add r3, r4, #0x104", dataProcessing(DpOp::ADD, r3, r4, O::imm(0x104))),
      fixed("sub sp, sp, #100", dataProcessing(DpOp::SUB, sp, sp, O::imm(100))),
      fixed("rsb r0, r1, #0", dataProcessing(DpOp::RSB, r0, r1, O::imm(0))),
      fixed("and r5, r6, #15", dataProcessing(DpOp::AND, r5, r6, O::imm(15))),
      fixed("orr r7, r8, #0x10000", dataProcessing(DpOp::ORR, r7, r8, O::imm(0x10000))),
      fixed("eor r9, sl, #1", dataProcessing(DpOp::EOR, r9, sl, O::imm(1))),
      fixed("bic r0, r0, #0xC0000003", dataProcessing(DpOp::BIC, r0, r0, O::imm(0xC0000003))),
      fixed("cmp r0, #0", dataProcessing(DpOp::CMP, 0, r0, O::imm(0))),
      fixed("cmn r1, #1", dataProcessing(DpOp::CMN, 0, r1, O::imm(1))),
      fixed("tst r2, #4", dataProcessing(DpOp::TST, 0, r2, O::imm(4))),
      fixed("teq r3, #8", dataProcessing(DpOp::TEQ, 0, r3, O::imm(8))),
      fixed("adds r0, r0, #1", dataProcessing(DpOp::ADD, r0, r0, O::imm(1), true)),
      fixed("subs r1, r1, #1", dataProcessing(DpOp::SUB, r1, r1, O::imm(1), true)),
      fixed("addls pc, pc, r0, lsl #2",
            dataProcessing(DpOp::ADD, pc, pc, O::reg(r0, Shift::LSL, 2), false, Cond::LS)),
      fixed("add r0, r1, r2, lsl #2", dataProcessing(DpOp::ADD, r0, r1, O::reg(r2, Shift::LSL, 2))),
      fixed("mov r0, r1, asr #31", dataProcessing(DpOp::MOV, r0, 0, O::reg(r1, Shift::ASR, 31))),
      fixed("orr r0, r1, r2, lsr #32", dataProcessing(DpOp::ORR, r0, r1, O::reg(r2, Shift::LSR, 32))),
      fixed("mov r0, r1, asr #32", dataProcessing(DpOp::MOV, r0, 0, O::reg(r1, Shift::ASR, 32))),
      fixed("mov r0, r1, ror #8", dataProcessing(DpOp::MOV, r0, 0, O::reg(r1, Shift::ROR, 8))),
      fixed("mov r0, r1, rrx", dataProcessing(DpOp::MOV, r0, 0, O::rrx(r1))),
      fixed("mov r0, r1, lsl r2", dataProcessing(DpOp::MOV, r0, 0, O::regShiftedByReg(r1, Shift::LSL, r2))),
      fixed("add r0, r1, r2, asr r3", dataProcessing(DpOp::ADD, r0, r1, O::regShiftedByReg(r2, Shift::ASR, r3))),
      fixed("movs r0, r0, lsr #1", dataProcessing(DpOp::MOV, r0, 0, O::reg(r0, Shift::LSR, 1), true)),
      fixed("orrne r0, r0, r1, lsl #5",
            dataProcessing(DpOp::ORR, r0, r0, O::reg(r1, Shift::LSL, 5), false, Cond::NE)),
      fixed("cmp sl, sp", dataProcessing(DpOp::CMP, 0, sl, O::reg(sp))),
      fixed("cmp r0, r1", dataProcessing(DpOp::CMP, 0, r0, O::reg(r1))),
      fixed("mov ip, sp", dataProcessing(DpOp::MOV, ip, 0, O::reg(sp))),
      fixed("mov lr, pc", dataProcessing(DpOp::MOV, lr, 0, O::reg(pc))),
      fixed("rsc r2, r3, r4", dataProcessing(DpOp::RSC, r2, r3, O::reg(r4))),
      fixed("adc r2, r3, #7", dataProcessing(DpOp::ADC, r2, r3, O::imm(7))),
      fixed("sbc r2, r3, r4", dataProcessing(DpOp::SBC, r2, r3, O::reg(r4))),
      fixed("mul r0, r1, r2", mul(r0, r1, r2)),
      fixed("muls r3, r4, r5", mul(r3, r4, r5, true)),
      fixed("mla r0, r1, r2, r3", mla(r0, r1, r2, r3)),
      fixed("umull r0, r1, r2, r3", longMultiply(LongMul::UMULL, r0, r1, r2, r3)),
      fixed("smull r4, r5, r6, r7", longMultiply(LongMul::SMULL, r4, r5, r6, r7)),
      fixed("umlal r0, r1, r2, r3", longMultiply(LongMul::UMLAL, r0, r1, r2, r3)),
      fixed("smlal r8, r9, r0, r1", longMultiply(LongMul::SMLAL, r8, r9, r0, r1)),
      fixed("ldr r0, [r1]", loadWord(r0, A::imm(r1))),
      fixed("ldr r0, [r1, #4095]", loadWord(r0, A::imm(r1, 4095))),
      fixed("ldr r0, [r1, #-4095]", loadWord(r0, A::imm(r1, -4095))),
      fixed("str r0, [sp, #-4]!", storeWord(r0, A::imm(sp, -4, Index::PreWriteback))),
      fixed("ldr r0, [sp], #4", loadWord(r0, A::imm(sp, 4, Index::PostIndex))),
      fixed("ldr r0, [r1, r2]", loadWord(r0, A::reg(r1, r2))),
      fixed("ldr r0, [r1, -r2]", loadWord(r0, A::reg(r1, r2, true))),
      fixed("ldr r0, [r1, r2, lsl #2]", loadWord(r0, A::reg(r1, r2, false, Shift::LSL, 2))),
      fixed("str r0, [r1, r2, lsl #2]!",
            storeWord(r0, A::reg(r1, r2, false, Shift::LSL, 2, Index::PreWriteback))),
      fixed("ldr r0, [r1], -r2, asr #1",
            loadWord(r0, A::reg(r1, r2, true, Shift::ASR, 1, Index::PostIndex))),
      fixed("ldrb r0, [r1, #16]", loadByte(r0, A::imm(r1, 16))),
      fixed("strb r0, [r1, r2]", storeByte(r0, A::reg(r1, r2))),
      fixed("strbeq r5, [r6, #-1]", storeByte(r5, A::imm(r6, -1), Cond::EQ)),
      fixed("ldr pc, [ip, #8]", loadWord(pc, A::imm(ip, 8))),
      fixed("ldr r3, [pc, #0]", literalLoad(r3)),
      fixed("ldr pc, [pc, #-4]", kFarStubLoad),
      fixed("ldrh r0, [r1, #12]", loadStoreHalf(HalfOp::LDRH, r0, A::imm(r1, 12))),
      fixed("ldrh r0, [r1, #-255]", loadStoreHalf(HalfOp::LDRH, r0, A::imm(r1, -255))),
      fixed("strh r0, [r1, r2]", loadStoreHalf(HalfOp::STRH, r0, A::reg(r1, r2))),
      fixed("ldrsb r0, [r1, #255]", loadStoreHalf(HalfOp::LDRSB, r0, A::imm(r1, 255))),
      fixed("ldrsh r0, [r1, -r2]", loadStoreHalf(HalfOp::LDRSH, r0, A::reg(r1, r2, true))),
      fixed("ldrsh r0, [r1, #2]!", loadStoreHalf(HalfOp::LDRSH, r0, A::imm(r1, 2, Index::PreWriteback))),
      fixed("ldrh r0, [r1], #2", loadStoreHalf(HalfOp::LDRH, r0, A::imm(r1, 2, Index::PostIndex))),
      fixed("ldrsb r3, [r4]", loadStoreHalf(HalfOp::LDRSB, r3, A::imm(r4))),
      fixed("stmfd sp!, {r4-r9, fp, ip, lr}", push(regRange(r4, 9) | regBit(fp) | regBit(ip) | regBit(lr))),
      fixed("ldmfd sp!, {r4-r9, fp, ip, pc}", pop(regRange(r4, 9) | regBit(fp) | regBit(ip) | regBit(pc))),
      fixed("stmfd sp!, {r0, r4, fp, ip, lr}", push(regBit(r0) | regBit(r4) | regBit(fp) | regBit(ip) | regBit(lr))),
      fixed("ldmia r0, {r1, r2}", blockTransfer(true, BlockMode::IA, r0, false, regBit(r1) | regBit(r2))),
      fixed("stmia r0, {r1, r2}", blockTransfer(false, BlockMode::IA, r0, false, regBit(r1) | regBit(r2))),
      fixed("stmib r0!, {r1}", blockTransfer(false, BlockMode::IB, r0, true, regBit(r1))),
      fixed("ldmda r0, {r1-r3}", blockTransfer(true, BlockMode::DA, r0, false, regRange(r1, 3))),
      branch("b .+8", 8, Cond::AL, false),
      branch("bl .-4", -4, Cond::AL, true),
      branch("bleq .+0x2000004", 0x2000004, Cond::EQ, true),
      branch("bhi .-0x1FFFFF8", -0x1FFFFF8, Cond::HI, false),
      branch("blne .+1024", 1024, Cond::NE, true),
      fixed("bx lr", bx(lr)),
      fixed("bxne r0", bx(r0, Cond::NE)),
      fixed("blx r3", blx(r3)),
      fixed("clz r0, r1", clz(r0, r1)),
      fixed("mrs r0, cpsr", mrs(r0)),
      fixed("mrs r1, spsr", mrs(r1, true)),
  };
  return table;
}

// Picks the instructions out of the assembler source by layout alone: they start with one tab,
// directives with a tab and a dot, and anything in the first column is skipped. A file that cannot
// be opened gives an empty list, which the size check in the test then reports.
std::vector<std::string> instructionLines() {
  std::ifstream in(ENCODINGS_SOURCE);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    // line[1] is read only once a tab is known to be there; for a lone tab it is the string's
    // terminating zero, so the read stays in bounds.
    if (line.empty() || line[0] != '\t' || line[1] == '.') continue;
    lines.push_back(line.substr(1));
  }
  return lines;
}

std::vector<uint32_t> assembledWords() {
  std::ifstream in(ENCODINGS_BINARY, std::ios::binary);
  // The extra parentheses around the first iterator keep this from being parsed as a function
  // declaration. Unsigned bytes matter too: a signed 0xE3 would spread its sign bit over the upper
  // half of the word.
  std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<uint32_t> words;
  // Words are put together low byte first whatever the host's byte order: FF 00 A0 E3 becomes
  // 0xE3A000FF, mov r0, #255. One to three bytes left at the end are dropped.
  for (size_t i = 0; i + 3 < bytes.size(); i += 4) {
    words.push_back(uint32_t(bytes[i]) | uint32_t(bytes[i + 1]) << 8 | uint32_t(bytes[i + 2]) << 16 |
                    uint32_t(bytes[i + 3]) << 24);
  }
  return words;
}

TEST(ArmEncoding, EveryEncoderMatchesTheAssembler) {
  auto lines = instructionLines();
  auto words = assembledWords();
  const auto& table = cases();
  // Both sizes are asserted before the loop, which indexes all three lists with the table's row
  // number.
  ASSERT_EQ(lines.size(), table.size()) << "encodings.s and the table list different instructions";
  ASSERT_EQ(words.size(), table.size());
  for (size_t i = 0; i < table.size(); ++i) {
    // A differing text means the two lists are out of step and later rows would be compared with
    // the wrong words, so this stops the test. A wrong word concerns one encoder only, so the next
    // check lets the loop go on and report the others.
    ASSERT_EQ(lines[i], table[i].text) << "line " << i;
    // Every instruction takes four bytes and the first stands at 0, so row 3 is encoded for
    // address 12.
    EXPECT_EQ(table[i].word(uint32_t(4 * i)), words[i]) << std::hex << table[i].text;
  }
}

// An encoded immediate holds half the right rotation in bits 8 to 11 and an 8-bit value below.
// 0xF000000F is 0xFF rotated right by 4, so its rotation field is 2 and the result 0x2FF.
TEST(ArmEncoding, ImmediatesTryTheSmallestRotationFirstAndRefuseOthers) {
  EXPECT_EQ(encodeImmediate(0), 0u);
  EXPECT_EQ(encodeImmediate(0xFF), 0xFFu);
  EXPECT_EQ(encodeImmediate(0x104), 0xF41u);  // 0x41 rotated right by 30
  EXPECT_EQ(encodeImmediate(0xF000000F), 0x2FFu);
  // Each of these needs more than 8 neighbouring bits, counting round from bit 31 to bit 0. The
  // last is 0x3FE, nine set bits in a row; 0x3FC, with eight starting at an even bit, is accepted
  // in the table above.
  for (uint32_t value : {0x101u, 0x12345678u, 0xFF0000FFu, 0x1FEu + 0x200u}) {
    EXPECT_FALSE(isImmediate(value)) << std::hex << value;
  }
}

TEST(ArmEncoding, ImmediateEncodingAgreesWithTheDefinitionEverywhere) {
  // The definition: the first rotation 0, 2, ... 30 whose left rotation of the value fits
  // in 8 bits.
  auto reference = [](uint32_t value) -> std::optional<uint32_t> {
    // Going upward makes the smallest rotation win when several would fit: 4 is found at r = 0 as
    // 0x004, though it could also be 1 rotated right by 30.
    for (uint32_t r = 0; r < 16; ++r) {
      // Rotating left undoes the rotation the instruction applies. 0x3FC first fits at r = 15,
      // where rotating left by 30 gives 0xFF and the answer is 0xFFF. r = 0 is set apart because
      // shifting a 32-bit value by 32 is undefined.
      uint32_t imm = r == 0 ? value : (value << 2 * r | value >> (32 - 2 * r));
      if (imm < 256) return r << 8 | imm;
    }
    return std::nullopt;
  };
  std::vector<uint32_t> values = {0, 0xFFFFFFFF, 0x80000000, 0x3FC, 0x1FE};
  // Walks all 16 rotations of all 256 byte values, so every encodable immediate is covered, many
  // of them more than once.
  for (uint32_t r = 0; r < 16; ++r) {
    for (uint32_t imm = 0; imm < 256; ++imm) {
      uint32_t v = r == 0 ? imm : (imm >> 2 * r | imm << (32 - 2 * r));
      // The neighbours and the doubled value sit on the edge between accepted and refused.
      // Doubling 0xFF gives 0x1FE, whose eight bits start at an odd bit and fit no rotation. For v
      // = 0, v - 1 wraps to 0xFFFFFFFF.
      values.insert(values.end(), {v, v + 1, v - 1, v << 1});
    }
  }
  // The fixed start value repeats the same sequence on every run, so a failing value can be
  // reproduced.
  uint32_t x = 12345;
  for (int i = 0; i < 20000; ++i) {
    x = x * 1103515245 + 12345;
    // The shift varies the width of the values; unshifted, nearly all would be too wide to encode.
    // The low five bits of x run through all 32 values in each 32 steps, so each shift from 0 to
    // 31 comes up 625 times.
    values.push_back(x >> (x % 32));
  }
  // The reference answers nullopt where nothing fits, so the comparison covers refusals as well as
  // encodings.
  for (uint32_t v : values) EXPECT_EQ(encodeImmediate(v), reference(v)) << std::hex << v;
}

// The values lie just past what the fields hold: a word offset has 12 bits, so 4095 is the last,
// and a halfword offset has 8, so -255 is. The table above encodes both of those limits. LSL stops
// at 31, and halfword transfers have no room for a shifted index register.
TEST(ArmEncoding, OperandsAnInstructionCannotHoldAreRefused) {
  EXPECT_THROW(Operand2::imm(0x101), CodeGenerationError);
  EXPECT_THROW(Operand2::reg(r1, Shift::LSL, 32), CodeGenerationError);
  EXPECT_THROW(loadWord(r0, A::imm(r1, 4096)), CodeGenerationError);
  EXPECT_THROW(loadStoreHalf(HalfOp::LDRH, r0, A::imm(r1, -256)), CodeGenerationError);
  EXPECT_THROW(loadStoreHalf(HalfOp::LDRSH, r0, A::reg(r1, r2, false, Shift::LSL, 1)), CodeGenerationError);
}

TEST(ArmEncoding, BranchesBeyondThirtyTwoMegabytesAreRefused) {
  // An address in the middle of the range leaves 32 MB free on either side, so no target here
  // wraps around.
  const uint32_t at = 0x40000000;
  const uint8_t code = branchCode(Cond::AL, false);
  // The offset is a signed 24-bit count of words from at + 8, so it reaches 0x1FFFFFC bytes
  // forward and 0x2000000 back. These two targets are exactly those ends.
  EXPECT_NO_THROW(encodeBranch(at, at + 8 + 0x1FFFFFC, code));
  EXPECT_NO_THROW(encodeBranch(at, at + 8 - 0x2000000, code));
  // One word beyond each end: the offsets from at + 8 are 0x2000000 and -0x2000004.
  for (uint32_t target : {at + 8 + 0x2000000, at + 4 - 0x2000000}) {
    // Caught by hand because the message is checked as well as the type. Reaching ADD_FAILURE
    // means the branch was encoded after all.
    try {
      encodeBranch(at, target, code);
      ADD_FAILURE() << std::hex << target;
    } catch (const CompilerOutOfMemoryError& e) {
      EXPECT_STREQ(e.what(), "Offset of branch instruction too large");
    }
  }
}

// Both 6 and -1 stand for an unconditional branch. The two arrays are matched by position, so a
// new pair goes into both, and the loop bound of 8 must follow.
TEST(ArmEncoding, AbstractConditionsMapToArmConditions) {
  const Cond expected[] = {Cond::EQ, Cond::NE, Cond::LT, Cond::GE, Cond::GT, Cond::LE, Cond::AL, Cond::AL};
  const int abstract[] = {0, 1, 2, 3, 4, 5, 6, -1};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(conditionFor(abstract[i]), expected[i]) << abstract[i];
}

}  // namespace
}  // namespace brevanic::codegen
