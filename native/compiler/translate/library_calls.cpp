// Small library methods run in place of their calls (environment.h, Inline): the common case
// inline, the method itself called under the condition where it is not.
#include <algorithm>

#include "compiler/translate/translation.h"
#include "layout/class_layout.h"
#include "layout/library_layout.h"
#include "layout/object_layout.h"
#include "layout/string_layout.h"

namespace brevanic::compiler::translate {

using namespace codegen;  // registers, encoders

namespace {

using kernel::StringBufferObject;
using kernel::VectorObject;

constexpr int32_t kBufferValue = offsetof(StringBufferObject, value);
constexpr int32_t kBufferCount = offsetof(StringBufferObject, count);
constexpr int32_t kBufferShared = offsetof(StringBufferObject, shared);
constexpr int32_t kVectorData = offsetof(VectorObject, elementData);
constexpr int32_t kVectorCount = offsetof(VectorObject, elementCount);
constexpr int32_t kLock = offsetof(kernel::ObjectHeader, lock);
constexpr int32_t kLength = kernel::kArrayLengthOffset;
constexpr int32_t kClassRecord = offsetof(kernel::VTable, classRecord);
constexpr int32_t kElements = kernel::kArrayElementsOffset;
constexpr int32_t kStringValue = BREVANIC_STRING_VALUE_OFFSET;
constexpr int32_t kStringOffset = BREVANIC_STRING_OFFSET_OFFSET;
constexpr int32_t kStringCount = BREVANIC_STRING_COUNT_OFFSET;
// The character searches of a method run in place at most; the rest call the leaf.
constexpr uint32_t kScansInPlace = 4;
// The bytes of one search in place.
constexpr uint32_t kScanBytes = 4 * 30;

}  // namespace

void Translation::bufferLength() {
  size_t at = depth() - 1;
  nullCheck(at);
  Reg b = use(at);
  drop(1);
  loadFrom(b, kBufferCount, 'I', 0);
}

bool Translation::scanInPlace() {
  if (scansInPlace_ >= kScansInPlace) return false;
  const bool inLoop = std::any_of(map_.edges.begin(), map_.edges.end(),
                                  [&](auto edge) { return edge.second <= pc_ && pc_ < edge.first; });
  if (inLoop) ++scansInPlace_;
  return inLoop;
}

// stringIndexOfChar (arm/strings.S) with its returns made branches to the end: the string
// in r0 (not null), the character in r1, the start in r2; the index or -1 in r0. It takes
// r0-r3, ip and the flags as the leaf does, and neither polls nor calls, so the collector
// cannot move the characters while it reads them.
void Translation::characterScan() {
  auto emit = [&](uint32_t word) { gen_.emit(word); };
  auto dp = [&](DpOp op, Reg d, Reg n, Operand2 o, Cond c = Cond::AL, bool flags = false) {
    gen_.dp(op, d, n, o, flags, c);
  };
  gen_.ensureRoom(kScanBytes);
  codegen::Label pairs, found, none, done;
  emit(loadWord(r3, Address::imm(r0, kStringCount)));
  dp(DpOp::BIC, r2, r2, Operand2::reg(r2, Shift::ASR, 31));  // a negative start is 0
  dp(DpOp::SUB, r3, r3, Operand2::reg(r2), Cond::AL, true);   // the characters from it on
  gen_.branch(Cond::LE, none);
  dp(DpOp::CMP, 0, r1, Operand2::imm(0x10000), Cond::AL, true);
  gen_.branch(Cond::CS, none);  // no character has that value
  emit(loadWord(ip, Address::imm(r0, kStringValue)));
  emit(loadWord(r0, Address::imm(r0, kStringOffset)));
  dp(DpOp::ADD, ip, ip, Operand2::reg(r0));                     // character 0
  dp(DpOp::ADD, r0, ip, Operand2::reg(r2, Shift::LSL, 1));      // the next one to read
  dp(DpOp::TST, 0, r3, Operand2::imm(1), Cond::AL, true);
  dp(DpOp::ADD, r3, r0, Operand2::reg(r3, Shift::LSL, 1));      // the end
  gen_.branch(Cond::EQ, pairs);
  emit(loadStoreHalf(HalfOp::LDRH, r2, Address::imm(r0, 2, Index::PostIndex)));  // an odd one first
  dp(DpOp::CMP, 0, r2, Operand2::reg(r1), Cond::AL, true);
  gen_.branch(Cond::EQ, found);
  dp(DpOp::CMP, 0, r0, Operand2::reg(r3), Cond::AL, true);
  gen_.branch(Cond::EQ, none);
  gen_.bind(pairs);
  emit(loadStoreHalf(HalfOp::LDRH, r2, Address::imm(r0, 2, Index::PostIndex)));
  dp(DpOp::CMP, 0, r2, Operand2::reg(r1), Cond::AL, true);
  emit(loadStoreHalf(HalfOp::LDRH, r2, Address::imm(r0, 2, Index::PostIndex), Cond::NE));
  dp(DpOp::CMP, 0, r2, Operand2::reg(r1), Cond::NE, true);
  gen_.branch(Cond::EQ, found);
  dp(DpOp::CMP, 0, r0, Operand2::reg(r3), Cond::AL, true);
  gen_.branch(Cond::NE, pairs);
  gen_.bind(none);
  dp(DpOp::MVN, r0, 0, Operand2::imm(0));
  gen_.branch(Cond::AL, done);
  gen_.bind(found);
  dp(DpOp::SUB, r0, r0, Operand2::reg(ip));  // past the character found
  dp(DpOp::MOV, r0, 0, Operand2::reg(r0, Shift::LSR, 1));
  dp(DpOp::SUB, r0, r0, Operand2::imm(1));
  gen_.bind(done);
}

// The receiver is in r0 (a buffer's may stay in the register that holds its local: `receiver`,
// set into r0 before the call), the argument in r1 (prepareCall); r2, r3, ip and lr are free (the
// buffer's charAt and append take r2, r3 and lr alone, ip being a loop's register), and
// nothing here polls or calls, so no thread runs and the collector moves nothing until the
// call. Answers the condition under which the method is called; where it is not, the
// result is in r0 as the call would leave it. System.arraycopy's five arguments are all
// taken (r0-r3 and the outgoing word at sp): its expansion is a call of a runtime routine
// that keeps them when it declines.
Cond Translation::commonCase(const ResolvedMethod& m, int below, Reg receiver, bool lockFree,
                              codegen::Label* rare) {
  auto emit = [&](uint32_t word) { gen_.emit(word); };
  auto dp = [&](DpOp op, Reg d, Reg n, Operand2 o, Cond c = Cond::AL, bool flags = false) {
    gen_.dp(op, d, n, o, flags, c);
  };
  // Z set when the receiver is exactly a Vector and no thread holds its lock.
  auto exactVectorUnlocked = [&] {
    emit(loadWord(ip, Address::imm(r0)));
    emit(loadWord(r2, Address::imm(r0, kLock)));
    emit(loadWord(ip, Address::imm(ip, kClassRecord)));
    gen_.loadLiteral(r3, LiteralKind::Reference, m.inlinedClass);
    dp(DpOp::EOR, ip, ip, Operand2::reg(r3));
    dp(DpOp::ORR, ip, ip, Operand2::reg(r2), Cond::AL, true);
  };
  // Compares r1 with the buffer's count (r3), unsigned, only when no thread holds its lock
  // (r2 == 0): a held lock leaves C set and Z clear, so that neither CC nor LS holds.
  auto unlockedAgainstCount = [&] {
    emit(loadWord(r2, Address::imm(receiver, kLock)));
    emit(loadWord(r3, Address::imm(receiver, kBufferCount)));
    dp(DpOp::CMP, 0, r2, Operand2::imm(0), Cond::AL, true);
    dp(DpOp::CMP, 0, r1, Operand2::reg(r3), Cond::EQ, true);
  };
  // The condition of the common case's work after its comparison: CC, or always once the
  // rare case has branched away.
  auto common = [&] {
    if (!rare) return Cond::CC;
    gen_.branch(Cond::CS, *rare);
    return Cond::AL;
  };
  switch (m.inlined) {
    case Inline::BufferCharAt: {
      // No thread holds the buffer's lock (its methods are synchronized: one that gives way
      // halfway, a reverse, must not be seen halfway), and the index lies below the count,
      // compared unsigned so that a negative one fails too. A held lock leaves CS (a
      // comparison with 0 borrows nothing), so the method is called and waits for it.
      if (lockFree) {  // a lock the loop's guard found free (Translation::lockFreeBuffers_)
        emit(loadWord(r3, Address::imm(receiver, kBufferCount)));
        dp(DpOp::CMP, 0, r1, Operand2::reg(r3), Cond::AL, true);
      } else {
        unlockedAgainstCount();
      }
      const Cond c = common();
      emit(loadWord(r2, Address::imm(receiver, kBufferValue), c));
      dp(DpOp::ADD, r2, r2, Operand2::reg(r1, Shift::LSL, 1), c);
      emit(loadStoreHalf(HalfOp::LDRH, r0, Address::imm(r2, kElements), c));
      return Cond::CS;
    }
    case Inline::BufferAppendChar: {
      // No thread holds the lock (as charAt) and there is room for one more character: it
      // goes at the count, which the strings made by toString never share. ip is left alone
      // for a loop register (loop_registers.h).
      emit(loadWord(r2, Address::imm(receiver, kBufferValue)));
      emit(loadWord(r3, Address::imm(receiver, kBufferCount)));
      if (lockFree) {
        emit(loadWord(lr, Address::imm(r2, kLength)));
        dp(DpOp::CMP, 0, r3, Operand2::reg(lr), Cond::AL, true);
      } else {
        emit(loadWord(lr, Address::imm(receiver, kLock)));
        dp(DpOp::CMP, 0, lr, Operand2::imm(0), Cond::AL, true);
        emit(loadWord(lr, Address::imm(r2, kLength), Cond::EQ));
        dp(DpOp::CMP, 0, r3, Operand2::reg(lr), Cond::EQ, true);
      }
      const Cond c = common();
      dp(DpOp::ADD, r2, r2, Operand2::reg(r3, Shift::LSL, 1), c);
      emit(loadStoreHalf(HalfOp::STRH, r1, Address::imm(r2, kElements), c));
      dp(DpOp::ADD, r3, r3, Operand2::imm(1), c);
      emit(storeWord(r3, Address::imm(receiver, kBufferCount), c));
      return Cond::CS;
    }
    case Inline::BufferSetLength:
      // No thread holds the lock (as charAt) and the new length lies from the shared
      // characters' end to the count: the method would only store it. Both comparisons are
      // unsigned, so that a negative length fails, and ask LS, which a held lock's comparison
      // (C set, Z clear) and a first one that failed leave false.
      unlockedAgainstCount();
      emit(loadWord(r2, Address::imm(receiver, kBufferShared), Cond::LS));
      dp(DpOp::CMP, 0, r2, Operand2::reg(r1), Cond::LS, true);
      emit(storeWord(r1, Address::imm(receiver, kBufferCount), Cond::LS));
      return Cond::HI;
    case Inline::BufferToString:
      // The routine answers the String, or 0 with the buffer in r1 having changed nothing
      // (a lock held, a buffer not reused or long, a chunk it cannot take inline).
      gen_.loadLiteral(r1, LiteralKind::Reference, m.inlinedClass);
      gen_.callRuntime(RuntimeEntry::BufferToString, below);
      dp(DpOp::CMP, 0, r0, Operand2::imm(0), Cond::AL, true);
      dp(DpOp::MOV, r0, 0, Operand2::reg(r1), Cond::EQ);
      return Cond::EQ;
    case Inline::ArrayCopy:
      gen_.callRuntime(RuntimeEntry::ArrayCopyPrimitive, below);
      return Cond::NE;
    case Inline::VectorSize:
      emit(loadWord(ip, Address::imm(r0)));
      emit(loadWord(ip, Address::imm(ip, kClassRecord)));
      gen_.loadLiteral(r1, LiteralKind::Reference, m.inlinedClass);
      dp(DpOp::CMP, 0, ip, Operand2::reg(r1), Cond::AL, true);
      emit(loadWord(r0, Address::imm(r0, kVectorCount), Cond::EQ));
      return Cond::NE;
    case Inline::VectorElementAt:
      // The count taken as 0 when the receiver does not qualify, so that one unsigned
      // comparison of the index decides; elementData is never shorter than the count.
      exactVectorUnlocked();
      emit(loadWord(r2, Address::imm(r0, kVectorCount)));
      dp(DpOp::MOV, r2, 0, Operand2::imm(0), Cond::NE);
      dp(DpOp::CMP, 0, r2, Operand2::reg(r1), Cond::AL, true);
      emit(loadWord(r2, Address::imm(r0, kVectorData), Cond::HI));
      dp(DpOp::ADD, r2, r2, Operand2::reg(r1, Shift::LSL, 2), Cond::HI);
      emit(loadWord(r0, Address::imm(r2, kElements), Cond::HI));
      return Cond::LS;
    case Inline::VectorAddElement:
      // The array's length taken as 0 when the receiver does not qualify, so that one
      // comparison with the count decides. elementData is an Object[], so any object may be
      // stored in it without a check.
      exactVectorUnlocked();
      emit(loadWord(r2, Address::imm(r0, kVectorData)));
      emit(loadWord(r3, Address::imm(r0, kVectorCount)));
      emit(loadWord(ip, Address::imm(r2, kLength)));
      dp(DpOp::MOV, ip, 0, Operand2::imm(0), Cond::NE);
      dp(DpOp::CMP, 0, r3, Operand2::reg(ip), Cond::AL, true);
      dp(DpOp::ADD, ip, r2, Operand2::reg(r3, Shift::LSL, 2), Cond::CC);
      emit(storeWord(r1, Address::imm(ip, kElements), Cond::CC));
      dp(DpOp::ADD, r3, r3, Operand2::imm(1), Cond::CC);
      emit(storeWord(r3, Address::imm(r0, kVectorCount), Cond::CC));
      return Cond::CS;
    default:
      return Cond::AL;
  }
}

}  // namespace brevanic::compiler::translate
