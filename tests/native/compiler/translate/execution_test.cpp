// Compiled snippets linked into executable memory and run (ARM only, under qemu-arm here):
// their results against Java's semantics, computed here in C++. Allocation, traps and the
// reschedule poll are stand-ins; arithmetic goes through the runtime's real entries.
#if defined(__arm__)

#include <sys/mman.h>

#include <algorithm>
#include <csetjmp>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "compiler/codegen/code_address.h"
#include "layout/object_layout.h"
#include "layout/poll_block.h"
#include "layout/string_layout.h"
#include "snippet_world.h"

extern "C" {
// Declared without their real signatures, because only their addresses are used here: runtime()
// hands them out and compiled code passes the operands.
void intDivide();
void intRemainder();
void longAdd();
void longMultiply();
void longRemainder();
void longShiftRightUnsigned();
void longCompare();
}

namespace brevanic::compiler::translate::testing {
namespace {

using namespace codegen;

// What r10 points at while compiled code runs: the reschedule flag and a stack limit of 0;
// the entry limit lies above every sp while the flag is set, as the timer leaves it.
kernel::PollBlock pollBlock;
// Writes both words of the poll block together, so the flag tested by loops and the limit tested
// at method entry cannot disagree. Tests assign to it as if it were a plain integer.
struct RescheduleFlag {
  RescheduleFlag& operator=(uint32_t due) {
    pollBlock.rescheduleFlag = due;
    pollBlock.entryLimit = due != 0 ? kernel::kEntryPollDue : 0;
    return *this;
  }
  operator uint32_t() const { return pollBlock.rescheduleFlag; }
} rescheduleFlag;
// Counts the calls of snippetReschedule, whether they came from a back edge or from a method's
// entry.
int polls;
// Set by callIn before it enters compiled code; the trap entries jump back to it.
std::jmp_buf trapped;

// The kind doubles as the longjmp value. kNoTrap must stay 0, because setjmp answers 0 on its
// first return and callIn takes any other value for a trap.
enum TrapKind { kNoTrap, kNullPointer, kArrayIndex, kArithmetic, kStringIndex };

// Polls that find the flag set again when they return (a switch due once more at once).
int pollsHeld;

// A heap string as the collector sees it: every poll's call that a switch was due for may
// move its characters' array (the old one is overwritten).
struct MovingString {
  // A start other than 0 makes a read that leaves out the string's offset come back with the wrong
  // character.
  static constexpr uint32_t kFirst = 3;  // the string's first character in its array
  uint32_t object[kernel::kStringObjectBytes / 4] = {};
  // Eight halfwords of header and three skipped characters leave room for 32 - 8 - 3 = 21
  // characters in place().
  alignas(4) uint16_t arrays[2][32] = {};  // a 16-byte array header, then the characters
  int current = 0;
  bool moves = false;

  kernel::StringObject& string() { return *reinterpret_cast<kernel::StringObject*>(object); }
  void place(std::u16string_view text) {
    std::copy(text.begin(), text.end(), arrays[current] + 8 + kFirst);
    string().value = wordAddress(arrays[current]);
    // The offset counts bytes from the start of the array, so the three skipped characters of two
    // bytes each add 6 to the header's size.
    string().offset = int32_t(kernel::kArrayElementsOffset + 2 * kFirst);
    string().count = int32_t(text.size());
  }
  // Only the array's address changes; offset and count hold for both arrays. The old array is
  // filled with 0xDEAD after the copy, so code that still reads through a stale address gets a
  // wrong sum instead of the right characters by luck.
  void move() {
    const int next = 1 - current;
    std::copy(std::begin(arrays[current]), std::end(arrays[current]), arrays[next]);
    std::fill(std::begin(arrays[current]), std::end(arrays[current]), uint16_t(0xDEAD));
    current = next;
    string().value = wordAddress(arrays[current]);
  }
};
MovingString movingString;

extern "C" {
void snippetReschedule() {
  ++polls;
  if (movingString.moves) movingString.move();
  // The flag is set from pollsHeld before that is counted down. With pollsHeld = 1 the first call
  // leaves the flag set and the second clears it, which makes two calls in all; with 50 it takes
  // 51.
  rescheduleFlag = pollsHeld > 0 ? 1 : 0;
  if (pollsHeld > 0) --pollsHeld;
}
// The poll keeps every register but lr, as the runtime's does.
void snippetReschedulePoll();
// A C++ function may change r0 to r3, ip and lr, so the stub saves them around the call; r4 to r11
// are kept by the callee under the ARM calling convention. Six pushed words are 24 bytes, which
// keeps sp aligned to 8. The saved lr is popped straight into pc as the return.
asm(".text\n"
    ".global snippetReschedulePoll\n"
    "snippetReschedulePoll:\n"
    "  push {r0-r3, ip, lr}\n"
    "  bl snippetReschedule\n"
    "  pop {r0-r3, ip, pc}\n");
// Serves as java/lang/Object's constructor, which has nothing to do; SetUpTestSuite binds it as
// objectInit.
void snippetNothing() {}
// The prologue's check: the stack limit of 0 never lies above sp, so a switch is due.
void snippetStackCheck() {
  if (rescheduleFlag != 0) snippetReschedule();
}
// The trap entries do not return to compiled code. longjmp brings back sp and the kept registers
// as callIn's setjmp saved them, so the compiled frames are simply left behind.
[[noreturn]] void snippetNullPointer() { std::longjmp(trapped, kNullPointer); }
[[noreturn]] void snippetArrayIndex() { std::longjmp(trapped, kArrayIndex); }
[[noreturn]] void trapArithmetic() { std::longjmp(trapped, kArithmetic); }
[[noreturn]] void snippetStringIndex() { std::longjmp(trapped, kStringIndex); }
uint32_t snippetNewObject(const ClassStub* cls) {
  // calloc gives the zeroed fields that Java promises for a new object; the vtable goes into the
  // first word.
  auto* object = static_cast<uint32_t*>(std::calloc(1, cls->size));
  object[0] = cls->vtable;
  return wordAddress(object);
}
uint32_t snippetNewArray(int32_t length, uint32_t elementSize) {
  auto* array = static_cast<uint32_t*>(std::calloc(1, 16 + size_t(length) * elementSize));
  // The length is the header's fourth word, at byte 12, and the elements start at byte 16.
  array[3] = uint32_t(length);
  return wordAddress(array);
}
}

// Takes the entries of type void(); the template below takes those with parameters or a result.
uint32_t fn(void (*f)()) { return wordAddress(reinterpret_cast<void*>(f)); }
template <class F>
uint32_t fn(F* f) { return wordAddress(reinterpret_cast<void*>(f)); }

std::optional<uint32_t> runtime(const Target& target) {
  if (target.kind != TargetKind::RuntimeEntry) return std::nullopt;
  switch (RuntimeEntry(target.id)) {
    case RuntimeEntry::Reschedule: return fn(snippetReschedulePoll);
    case RuntimeEntry::StackOverflow: return fn(snippetStackCheck);
    case RuntimeEntry::TrapNullPointer: return fn(snippetNullPointer);
    case RuntimeEntry::TrapArrayIndex: return fn(snippetArrayIndex);
    case RuntimeEntry::TrapStringIndex: return fn(snippetStringIndex);
    case RuntimeEntry::NewObject: return fn(snippetNewObject);
    case RuntimeEntry::NewArray: return fn(snippetNewArray);
    case RuntimeEntry::IntDivide: return fn(::intDivide);
    case RuntimeEntry::IntRemainder: return fn(::intRemainder);
    case RuntimeEntry::LongAdd: return fn(::longAdd);
    case RuntimeEntry::LongMultiply: return fn(::longMultiply);
    case RuntimeEntry::LongRemainder: return fn(::longRemainder);
    case RuntimeEntry::LongShiftRightUnsigned: return fn(::longShiftRightUnsigned);
    case RuntimeEntry::LongCompare: return fn(::longCompare);
    default: return std::nullopt;
  }
}

// Java's int arithmetic on wrapped 32-bit values.
int32_t wrap(int64_t v) { return int32_t(uint32_t(uint64_t(v))); }
// Java uses only the low five bits of a shift count, so a shift by 33 is a shift by 1. The value
// is shifted as unsigned to keep bits that reach the sign from being a signed overflow in C++.
int32_t shl(int32_t a, int32_t n) { return int32_t(uint32_t(a) << (n & 31)); }
int32_t shr(int32_t a, int32_t n) { return a >> (n & 31); }
int32_t ushr(int32_t a, int32_t n) { return int32_t(uint32_t(a) >> (n & 31)); }
// The divisor -1 is handled apart because INT32_MIN / -1 overflows in C++, while Java wraps it:
// 2147483648 becomes INT32_MIN again. The divisor must not be 0; the tests leave that case to the
// compiled code's trap.
int32_t div(int32_t a, int32_t b) { return b == -1 ? wrap(-int64_t(a)) : a / b; }
int32_t rem(int32_t a, int32_t b) { return b == -1 ? 0 : a % b; }

// The snippets are compiled and linked once for the whole suite, and the tests share the world,
// its statics and the poll block. A test therefore sets the statics it checks beforehand and
// clears the reschedule flag when it is done with it.
class Snippets : public ::testing::Test {
 protected:
  static constexpr size_t kSize = 64 * kBlockSize;

  static void SetUpTestSuite() {
    // Without MAP_FIXED the address is only a hint, so base is taken from what mmap answered. The
    // pages are written first and run later, hence all three permissions.
    void* p = mmap(reinterpret_cast<void*>(0x20000000), kSize, PROT_READ | PROT_WRITE | PROT_EXEC,
                   MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(p, MAP_FAILED);
    memory = static_cast<uint8_t*>(p);
    base = wordAddress(p);
    world = new SnippetWorld(BREVANIC_SNIPPET_CLASSES, {"snippets.Snippets", "snippets.Point", "snippets.Yielding"},
                             runtime, base);
    world->objectInit = Target::absolute(fn(snippetNothing));
    world->compileAll();
    // The stub goes into the same sink as the snippets, so it has to be there before the sink is
    // linked into memory.
    SinkEntry();
    world->sink().link(memory, base);
    world->fillVtables(base);
    // ARM does not keep its instruction cache in step with data writes. This has to follow the
    // last write of code, or the processor could run what lay there before.
    __builtin___clear_cache(reinterpret_cast<char*>(memory), reinterpret_cast<char*>(memory + kSize));
  }

  // An entry stub: saves the C++ registers, points sl at the poll block, ends the frame
  // chain and calls the entry (the fifth argument) with the first four.
  static void SinkEntry() {
    BlockCodeSink& sink = world->sink();
    // Eight words: seven instructions, then the poll block's address at offset 28.
    stub = sink.reserve(32, 32);
    sink.writeWord(stub, push(regRange(r4, 12) | regBit(lr)));
    // On ARM pc reads as the instruction's address plus 8. At stub + 4 that is stub + 12, and the
    // offset 28 - 4 - 8 = 16 leads to the literal at stub + 28.
    sink.writeWord(stub + 4, loadWord(sl, Address::imm(pc, 28 - 4 - 8)));
    sink.writeWord(stub + 8, dataProcessing(DpOp::MOV, fp, 0, Operand2::imm(0)));
    sink.writeWord(stub + 12, loadWord(ip, Address::imm(sp, 40)));  // the entry, past the ten words pushed
    // Again pc reads 8 ahead: from stub + 16 it gives stub + 24, the pop behind the jump, which is
    // where the snippet returns. r0 to r3 are not touched, so the first four arguments arrive as
    // the C++ caller passed them.
    sink.writeWord(stub + 16, dataProcessing(DpOp::MOV, lr, 0, Operand2::reg(pc)));
    sink.writeWord(stub + 20, dataProcessing(DpOp::MOV, pc, 0, Operand2::reg(ip)));
    // Takes back the registers pushed at the start, with the saved lr going into pc, and leaves
    // the result in r0.
    sink.writeWord(stub + 24, pop(regRange(r4, 12) | regBit(pc)));
    sink.writeWord(stub + 28, wordAddress(&pollBlock));
    sink.commit(stub + 32);
  }

  // Runs a static method of Snippets; answers its result or, after a trap, the trap kind in
  // `trap`.
  static int32_t call(const char* name, int32_t a = 0, int32_t b = 0, int32_t c = 0, int32_t d = 0) {
    return callIn("snippets.Snippets", name, a, b, c, d);
  }
  static int32_t callIn(const char* cls, const char* name, int32_t a = 0, int32_t b = 0, int32_t c = 0,
                        int32_t d = 0) {
    // Compiled addresses count from kCodeBase, while the linked code lies at base; both the entry
    // and the stub are moved over by that difference.
    uint32_t entry = base + (world->compiled(cls, name).entry - kCodeBase);
    auto run = reinterpret_cast<int32_t (*)(int32_t, int32_t, int32_t, int32_t, uint32_t)>(memory + (stub - kCodeBase));
    trap = kNoTrap;
    // Returns a second time, with the trap's kind, when a trap entry jumps back.
    int kind = setjmp(trapped);
    if (kind != 0) {
      trap = kind;
      // After a trap the result is 0, which a snippet may also return in the normal way, so a
      // caller has to look at trap to tell the two apart.
      return 0;
    }
    return run(a, b, c, d, entry);
  }

  static inline uint8_t* memory = nullptr;
  static inline uint32_t base = 0;
  static inline uint32_t stub = 0;
  // Reset by each call, so it has to be read before the next one.
  static inline volatile int trap = kNoTrap;
  static inline SnippetWorld* world = nullptr;
};

// Holds both ends of int, small values of either sign and values at the byte and 16-bit limits,
// where wrapping, narrowing and constant encodings change.
const int32_t kInts[] = {0, 1, -1, 2, 7, -7, 100, 255, 256, 1000, -65536, 65535, 123456789,
                         -987654321, INT32_MAX, INT32_MIN, 0x12345678, -2};

TEST_F(Snippets, IntegerOperationsFollowJava) {
  for (int32_t a : kInts) {
    for (int32_t b : {0, 1, 3, -5, 31, 33, 1000, INT32_MIN}) {
      EXPECT_EQ(call("add", a, b), wrap(int64_t(a) + b));
      int32_t c = a ^ b;
      // The products and sums are formed in 64 bits and wrapped back, because the same steps in
      // int would be undefined in C++ when they overflow.
      int32_t mix = (wrap(int64_t(a) * b - c) ^ shl(a, b)) |
                    (ushr(c, wrap(int64_t(b) + 1)) & wrap(int64_t(shr(a, 3)) - a));
      EXPECT_EQ(call("mix", a, b, c), mix) << a << " " << b;
      if (b != 0) {
        // Adds quotient and remainder, so both must round towards zero: -7 by 3 gives -2 and -1,
        // in all -3. A divisor of 0 is left to the end of the test.
        EXPECT_EQ(call("divide", a, b), wrap(int64_t(div(a, b)) + rem(a, b))) << a << " " << b;
      }
      // One bit for each of ten comparisons, so a wrong result shows which one failed. For a = b =
      // 0 bits 1, 3, 4, 7 and 9 are set: 2 + 8 + 16 + 128 + 512 = 666.
      EXPECT_EQ(call("conditions", a, b),
                (a < b) | (a <= b) << 1 | (a > b) << 2 | (a >= b) << 3 | (a == b) << 4 |
                    (a != b) << 5 | (a < 0) << 6 | (b == 0) << 7 | (a > 100) << 8 | (b != -300) << 9);
      // For a = 0 and b = 1 the first choice gives 2 and the second 7, so the result is 14.
      int32_t t = wrap(int64_t(a) + wrap(int64_t(b > 0 ? wrap(int64_t(b) * 2) : wrap(-int64_t(b))) *
                                           (a > b ? 3 : a == b ? 5 : 7)));
      EXPECT_EQ(call("ternaries", a, b), t) << a << " " << b;
    }
    // Division by a power of two rounds towards zero, where a bare shift rounds down: -7 / 4 is
    // -1, but -7 >> 2 is -2. The negative values in kInts tell the two apart.
    EXPECT_EQ(call("byPowers", a),
              wrap(int64_t(a / 2) + wrap(int64_t(a / 4) * 3) + a % 8 - a % 1024 + a / 65536 + a % 2))
        << a;
    uint32_t u = uint32_t(a);
    // Unsigned sums wrap as Java's int does. The shift by 30 copies the sign and the one by 31
    // does not: for a = -1 they give 0xFFFFFFFF and 1.
    uint32_t k = u * 5 + u * 8 - u * 100 + (u & 0xFF00) + (u | 0x12345678) - (u ^ 0xFFFFFFFF) +
                 (7 - u) + (0x12345 - u) + (u & 0xFFFFF) + (u & 0xFFFFFFF0) + (u ^ 0xF0) +
                 (u << 3) + uint32_t(a >> 30) + (u >> 31) + (u & 0x7F0000FF);
    EXPECT_EQ(call("constants", a), int32_t(k)) << a;
    // The three casts are Java's byte, char and short. For 65535 they give -1, 65535 and -1,
    // together 65533.
    EXPECT_EQ(call("narrow", a), int8_t(a) + uint16_t(a) + int16_t(a));
  }
  EXPECT_EQ(call("divide", 7, 0), 0);
  EXPECT_EQ(trap, kArithmetic);
}

TEST_F(Snippets, ConstantSumsWrapAsJavasDo) {
  for (int32_t a : kInts) {
    for (int32_t b : {1, 2, 3, 4, 0, 5, INT32_MIN + 1}) {
      // Comes to b - 1: b from 1 to 4 reads x[0] to x[3], 0 and 5 miss the array by one on either
      // side, and INT32_MIN + 1 ends at INT32_MIN.
      int32_t index = wrap(int64_t(b) - 7 + 9 - 3);
      const int32_t x[] = {5, 6, 7, 8};
      int32_t sum = div(wrap(int64_t(a) + 15), 16) ^ wrap(int64_t(b) - 3 + 70000 - 1) ^
                    wrap(wrap(int64_t(a) - 65536 + 127) * int64_t(3) + (index >= 0 && index < 4 ? x[index] : 0));
      int32_t got = call("constantSums", a, b);
      EXPECT_EQ(trap, index >= 0 && index < 4 ? kNoTrap : kArrayIndex) << a << " " << b;
      if (trap == kNoTrap) {
        EXPECT_EQ(got, sum) << a << " " << b;
      }
    }
  }
}

TEST_F(Snippets, RotationsAndShiftedOperandsFollowJava) {
  // The right shift is by -n & 31, so n = 0 shifts by 0 both ways; 32 - n would shift by 32, which
  // C++ leaves undefined.
  auto rotl = [](int32_t v, int n) { return int32_t(uint32_t(v) << (n & 31) | uint32_t(v) >> (-n & 31)); };
  for (int32_t a : kInts) {
    for (int32_t b : {0, 1, -3, 0x12345678, INT32_MIN}) {
      for (int32_t c : {0, 5, -9}) {
        uint32_t r = uint32_t(rotl(a, 5));
        // Each term is folded in by a factor of 31, so a wrong term changes the result and two
        // terms that swap places do not cancel out.
        r = r * 31 + uint32_t(rotl(a, 25));
        r = r * 31 + uint32_t(rotl(b, 13));
        r = r * 31 + uint32_t(rotl(b, 1)) + uint32_t(c);
        r = r * 31 + (uint32_t(c) - uint32_t(rotl(a, 9)));
        r = r * 31 + (uint32_t(rotl(a, 9)) - uint32_t(c));
        // From here on come near misses that must not turn into rotations: 3 and 28 do not add up
        // to 32, the next line shifts two different values, the one after uses a signed right
        // shift, and the last takes its right half from a choice.
        r = r * 31 + uint32_t(shl(a, 3) | ushr(a, 28));
        r = r * 31 + uint32_t(shl(a, 4) | ushr(b, 28));
        r = r * 31 + uint32_t(shr(a, 4) | shl(a, 28));
        r = r * 31 + uint32_t(shl(a, 5) | (c > 0 ? ushr(a, 27) : 1));
        EXPECT_EQ(call("rotations", a, b, c), int32_t(r)) << a << " " << b << " " << c;
        // Puts together a's low byte, b's low byte, c's low byte and a's high byte, from the top
        // down.
        uint32_t bytes = uint32_t(shl(a, 24) | shl(b & 0xFF, 16) | shl(c & 0xFF, 8) | ushr(a, 24));
        uint32_t s = (bytes + (uint32_t(b) - uint32_t(shr(c, 3)))) ^
                     (uint32_t(a & ushr(b, 30)) - (uint32_t(shl(c, 2)) - uint32_t(b)) + (uint32_t(a) + uint32_t(b)));
        s = s * 31 + uint32_t((~a & b) ^ (c & ~b));
        s = s * 31 + uint32_t((c > 0 ? shl(a, 2) : shl(b, 3)) | c);
        EXPECT_EQ(call("shiftedOperands", a, b, c), int32_t(s)) << a << " " << b << " " << c;
      }
    }
  }
}

TEST_F(Snippets, SelectsChooseJavasArm) {
  auto u = [](int32_t v) { return uint32_t(v); };
  for (int32_t a : kInts) {
    for (int32_t b : {0, 1, 5, 6, -5, INT32_MIN, INT32_MAX}) {
      for (int32_t c : {0, 1, -9, 100, INT32_MIN}) {
        uint32_t r = u(a < b ? a : b);
        // Neither constant is an 8-bit value rotated by an even count, so neither fits an ARM
        // immediate operand.
        r = r * 31 + u(a >= c ? 0x12345678 : -0x7654321);
        r = r * 31 + (b == 0 ? u(a) * 1000003u : (u(c) << 7) - u(a));
        r = r * 31 + (c != 0 ? 0u - u(a) : u(a) >> 3);
        r = r * 31 + (a > 0 ? 1u : 0u) + (b <= 5 ? u(int8_t(c)) : u(uint16_t(c)));
        EXPECT_EQ(call("selects", a, b, c), int32_t(r)) << a << " " << b << " " << c;
        uint32_t arm = b < c ? u(a) * 3 + (u(c) ^ 5) * (u(b) | 9) : u(b) - u(c) * 7;
        // Evaluated from left to right as written here, a * b, b * c, c * a, a ^ b and a - c all
        // wait while the chosen arm is worked out, so the choice falls where many values are held.
        uint32_t load = u(a) * u(b) + (u(b) * u(c) + (u(c) * u(a) + (u(a) ^ u(b)) * ((u(a) - u(c)) + arm)));
        EXPECT_EQ(call("selectUnderLoad", a, b, c), int32_t(load)) << a << " " << b << " " << c;
      }
    }
  }
  for (int32_t n : {1, 2, 3, 7, 27, 97, 871}) {
    int steps = 0;
    // For 3 the values are 3, 10, 5, 16, 8, 4, 2, 1: seven steps. The number of turns depends on
    // the data, so one wrong arm leads to another count or to no end at all.
    for (uint32_t x = uint32_t(n); x != 1; ++steps) x = (x & 1) == 0 ? x >> 1 : 3 * x + 1;
    EXPECT_EQ(call("collatz", n), steps) << n;
  }
}

TEST_F(Snippets, ThreeWayComparisonsFollowJava) {
  auto u = [](int32_t v) { return uint32_t(v); };
  for (int32_t a : kInts) {
    for (int32_t b : {0, 1, -1, 7, INT32_MIN, INT32_MAX}) {
      for (int32_t c : {0, -7, 100}) {
        uint32_t r = u(a < b ? -1 : a > b ? 1 : 0);
        r = r * 31 + u(a >= b ? (a == b ? 7 : 0x12345) : -0x7654321);
        r = r * 31 + u(a == b ? 5 : a <= b ? -30000 : -2);
        // The second test is the first one turned round, so it cannot hold once the first has
        // failed: the result is -1 or 0, not 1.
        r = r * 31 + u(a < b ? -1 : b > a ? 1 : 0);
        // The second comparison is against c, so the flags of the first must not be used again for
        // it.
        r = r * 31 + u(a < b ? -1 : a > c ? 1 : 0);
        EXPECT_EQ(call("threeWays", a, b, c), int32_t(r)) << a << " " << b << " " << c;
      }
      EXPECT_EQ(call("comparator", a, b), a < b ? -1 : a > b ? 1 : 0) << a << " " << b;
      // Wrapping as Java's int arithmetic does.
      const int32_t next = int32_t(u(a) + 1), bNext = int32_t(u(b) + 1);
      // Compares a + 1, not a, the second time. With a = b = 5 the answer is 1, but with a = b =
      // INT32_MAX the sum wraps to INT32_MIN and the answer is 0.
      uint32_t s = u(a < b ? -1 : next > b ? 1 : 0);
      s = s * 31 + u(a < b ? -1 : b > b ? 1 : 0);
      s = s * 31 + u(a < bNext ? -1 : a > bNext ? 1 : 0);
      EXPECT_EQ(call("threeWaysAfterAStore", a, b), int32_t(s)) << a << " " << b;
    }
  }
}

TEST_F(Snippets, RangeTestsFollowJava) {
  for (int32_t a : {-20, -15, -14, -1, 0, 5, 63, 64, 990, 999, 1000, INT32_MIN, INT32_MAX - 7}) {
    for (int32_t b : {-1, 0, 69999, 70000, INT32_MIN, INT32_MAX}) {
      for (int32_t c : {-1, 0, 69999, 70000, INT32_MIN}) {
        uint32_t sum = 0;
        for (uint32_t x = 0; x < 15; ++x) {
          // The column wraps as Java's int does: from INT32_MAX - 7 the ninth one is INT32_MIN,
          // out of range again. From 990 the first ten columns are inside and the last five are
          // not.
          int32_t column = int32_t(uint32_t(a) + x);
          if (column >= 0 && column < 1000) sum += uint32_t(column) * (x + 1);
        }
        // The three flags fill the low three bits and the sum starts above them, so a failure
        // shows which test went wrong.
        uint32_t r = (a >= 0 && a < 64 ? 1u : 0u) + (b < 0 || b >= 70000 ? 2u : 0u) +
                     (c >= 0 && c < 70000 ? 4u : 0u) + 8 * sum;
        EXPECT_EQ(call("rangeTests", a, b, c), int32_t(r)) << a << " " << b << " " << c;
      }
    }
  }
}

TEST_F(Snippets, LoopRegistersKeepJavasValues) {
  auto u = [](int32_t v) { return uint32_t(v); };
  // The C++ twin of crowdedLoop. Eight sums, the counter, n, k, m and the array are in use at
  // once, which presses on ARM's sixteen registers.
  auto crowded = [&](int32_t n, int32_t k, int32_t m) {
    std::vector<uint32_t> a(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) a[size_t(i)] = u(i) * u(k) + u(m);
    uint32_t s0 = 1, s1 = 2, s2 = 3, s3 = 4, s4 = 5, s5 = 6, s6 = 7, s7 = 8;
    for (int32_t i = 0; i < n; ++i) {
      s0 += a[size_t(i)];
      s1 ^= s0 + u(k);
      s2 += u(int32_t(s1) >> 3);
      s3 = s3 * 31 + u(m);
      s4 += s3 & 0xFF;
      s5 -= s4;
      s6 |= s5 & u(i);
      s7 += s6 ^ u(k);
    }
    // Each sum has its own weight, so two that changed places show. With n = 0 the starting values
    // 1 to 8 give 454.
    return int32_t(s0 + 3 * s1 + 5 * s2 + 7 * s3 + 11 * s4 + 13 * s5 + 17 * s6 + 19 * s7);
  };
  auto kept = [&](int32_t n, int32_t k) {
    uint32_t row[8], a = 0, b = 0, c = 0, d = 0, e = 0, f = 0, g = 0, h = 0;
    for (int32_t i = 0; i < 8; ++i) row[i] = u(i) * u(k);
    for (int32_t i = 0; i < n; ++i) {
      // Four reads a turn go through the same array, with the index masked to its eight elements,
      // so its address is worth keeping in a register across the poll.
      a += row[i & 7] + row[(i + 1) & 7] + row[(i + 2) & 7] + row[(i + 3) & 7];
      b += a;
      c ^= b;
      d += c;
      e -= d;
      f += e;
      g |= f;
      h += g;
    }
    return int32_t(a + b + c + d + e + f + g + h);
  };
  // Each with polls that find nothing due, and with switches due at every back edge for a
  // while (the polls' calls and the loads after them run).
  for (int held : {0, 50}) {
    for (int32_t n : {0, 1, 5, 100}) {
      for (int32_t k : {0, 3, -7, INT32_MIN}) {
        pollsHeld = held;
        rescheduleFlag = held > 0;
        EXPECT_EQ(call("crowdedLoop", n, k, 12345), crowded(n, k, 12345)) << n << " " << k;
        EXPECT_EQ(call("referenceKept", n, k), kept(n, k)) << n << " " << k;
      }
    }
  }
  // A flag left set would make the calls below poll as well.
  pollsHeld = 0;
  rescheduleFlag = 0;
  // lengthKept(n, k, stop): n < 0 makes the array null.
  struct Case {
    int32_t n, stop;
    int trap;
    int32_t lastIteration;  // the counter after the call, 0x5A5A untouched
  };
  // A null array with stop = 0 is not read and does not trap. With length 5 and stop 10 the reads
  // 0 to 4 succeed and read 5 traps, so the counter still holds 4.
  for (const Case& c : {Case{-1, 3, kNullPointer, 0x5A5A}, Case{-1, 0, kNoTrap, 0x5A5A},
                        Case{5, 10, kArrayIndex, 4}, Case{5, 5, kNoTrap, 4}, Case{0, 1, kArrayIndex, 0x5A5A}}) {
    world->statics()[0] = 0x5A5A;
    int32_t result = call("lengthKept", c.n, 9, c.stop);
    EXPECT_EQ(trap, c.trap) << c.n << " " << c.stop;
    EXPECT_EQ(int32_t(world->statics()[0]), c.lastIteration) << c.n << " " << c.stop;
    if (c.trap != kNoTrap) continue;
    uint32_t s = 0, t = 0, v = 0, w = 0, x = 0, uu = 0;
    for (int32_t i = 0; i < c.stop; ++i) {
      s += u(c.n);
      t += s ^ 9u;
      uu += t;
      v ^= uu;
      w += v;
      x += w;
    }
    EXPECT_EQ(result, int32_t(s + t + uu + v + w + x)) << c.n << " " << c.stop;
  }
}

TEST_F(Snippets, LoopsKeepAStringsCharactersAcrossPollsThatMoveThem) {
  const std::u16string text = u"harbour lights";
  // The twin of charactersKept: a loop over the first k characters, a loop of n turns that walks j
  // round the first eight of them, and, when m is not negative, a pass over the whole text shifted
  // by m.
  auto expected = [&](bool present, int32_t n, int32_t k, int32_t m) {
    uint32_t sum = 0;
    for (int32_t i = 0; i < k; ++i) sum = sum * 31 + text[size_t(i)];
    for (int32_t i = 0, j = 0; i < n; ++i, j = (j + 1) & 7) {
      if (present && k > 0) sum ^= uint32_t(text[size_t(j)]) << (i & 3);
      sum += uint32_t(i);
    }
    if (m >= 0) {
      for (size_t i = 0; i < text.size(); ++i) sum = sum * 7 + text[i + size_t(m)];
    }
    return int32_t(sum);
  };
  // Polls that find nothing due, and switches due at every back edge for a while, each
  // moving the characters: every read after one must find them where they went.
  for (int held : {0, 50}) {
    for (int32_t n : {0, 1, 9, 100}) {
      for (int32_t k : {0, 5, 14}) {
        // A fresh string undoes the moves of the case before and puts the characters back into the
        // first array.
        movingString = MovingString();
        movingString.place(text);
        movingString.moves = true;
        pollsHeld = held;
        rescheduleFlag = held > 0;
        // The string object itself stays where it is; only the array behind it moves.
        int32_t string = int32_t(wordAddress(movingString.object));
        EXPECT_EQ(call("charactersKept", string, n, k, 0), expected(true, n, k, 0)) << held << " " << n << " " << k;
        EXPECT_EQ(trap, kNoTrap);
      }
      // A null string that the loops never read through.
      pollsHeld = held;
      rescheduleFlag = held > 0;
      // With k = 0 and m = -1 none of the three loops reads a character, so a check moved in front
      // of a loop must not trap on the null string.
      EXPECT_EQ(call("charactersKept", 0, n, 0, -1), expected(false, n, 0, -1)) << held << " " << n;
      EXPECT_EQ(trap, kNoTrap);
    }
  }
  movingString.moves = false;
  pollsHeld = 0;
  rescheduleFlag = 0;
  // Past the count (below a local bound, or at i + m below the kept count), or through a
  // null string, the read traps as Java's does.
  int32_t string = int32_t(wordAddress(movingString.object));
  // The text has 14 characters: the reads 0 to 13 succeed, and the one at 14 traps.
  call("charactersKept", string, 0, 15, -1);
  EXPECT_EQ(trap, kStringIndex);
  // k and n are 0, so only the last pass runs; with m = 1 it reaches index 14 when i is 13.
  call("charactersKept", string, 0, 0, 1);
  EXPECT_EQ(trap, kStringIndex);
  call("charactersKept", 0, 3, 1, -1);
  EXPECT_EQ(trap, kNullPointer);
  // The first two loops make no turn, and the last pass meets the null string.
  call("charactersKept", 0, 0, 0, 0);
  EXPECT_EQ(trap, kNullPointer);
}

TEST_F(Snippets, AConstantsCharactersKeptAcrossPollsReadAsJavas) {
  const std::u16string text = u"harbour lights";
  for (int held : {0, 50}) {
    // 14 is the length of the whole text, the most the loop may read without a trap.
    for (int32_t n : {0, 1, 14}) {
      uint32_t sum = 0;
      for (int32_t i = 0; i < n; ++i) sum = sum * 31 + text[size_t(i)] + 7;
      pollsHeld = held;
      rescheduleFlag = held > 0;
      EXPECT_EQ(call("constantKept", n, 7), int32_t(sum)) << held << " " << n;
      EXPECT_EQ(trap, kNoTrap);
    }
  }
  pollsHeld = 0;
  rescheduleFlag = 0;
  // Past the count the loop as written runs, and traps.
  call("constantKept", 15, 7);
  EXPECT_EQ(trap, kStringIndex);
}

TEST_F(Snippets, WaysWithoutBoundGiveWayWhenASwitchIsDue) {
  // With a switch due as each form starts (and its way out already open), the forms that
  // can run without bound reach the poll, at a back edge or at the entry of a method that
  // calls; a loop of a few turns on every way round and a leaf need not. Results as Java's.
  struct Form {
    const char* name;
    int32_t x;
    int32_t java;
    bool polls;
  };
  // A lambda cannot name itself, so it is passed to itself as an argument. fib(20) is 6765.
  auto fib = [](auto& self, int32_t n) -> int32_t { return n < 2 ? n : self(self, n - 1) + self(self, n - 2); };
  int32_t everyTurn = 0;
  for (int32_t i = 0; i < 16; ++i) everyTurn += 7;
  int32_t shortCalls = 0;
  // Eight calls, each giving 5 * 8 plus the turn's number: 320 + 28 = 348.
  for (int32_t d = 0; d < 8; ++d) shortCalls += 5 * 8 + d;
  const Form forms[] = {
      {"conditionalStep", 0, 10, true},
      {"continuePastStep", 3, 96, true},
      {"switchPastStep", 1, 8, true},
      {"everyTurn", 7, everyTurn, false},
      {"callsInShortLoop", 5, shortCalls, true},
      {"search", 2, 512, true},
      {"fibonacci", 20, fib(fib, 20), true},
      {"relay", 4, 32 + 1 + 32 + 2, true},
      {"leaf", 4, 32 + 0, false},
  };
  // These open the ways out before the calls start; no other thread runs here to change the
  // statics while a snippet waits for them.
  world->staticField("snippets.Yielding.ready") = 1;
  world->staticField("snippets.Yielding.stop") = 0;
  for (const Form& form : forms) {
    polls = 0;
    // Set again for each form, because a poll in the form before has cleared it.
    rescheduleFlag = 1;
    EXPECT_EQ(callIn("snippets.Yielding", form.name, form.x), form.java) << form.name;
    // Asks only whether the form polled, not how often: the first poll clears the flag, as
    // pollsHeld is 0 here.
    EXPECT_EQ(polls > 0, form.polls) << form.name;
  }
  rescheduleFlag = 0;
}

TEST_F(Snippets, LoopsPollAtTheirBackEdges) {
  for (int32_t n : {0, 1, 2, 10, 1000}) {
    int32_t s = 0;
    for (int32_t i = 1; i <= n; ++i) s = wrap(int64_t(s) + wrap(int64_t(i) * i));
    // The first poll clears the flag, so the count stays at 1 however many turns follow.
    polls = 0;
    rescheduleFlag = 1;
    EXPECT_EQ(call("squares", n), s);
    EXPECT_EQ(polls, 1) << n;  // the loop test sits at the bottom, behind a back edge
  }
  rescheduleFlag = 0;
  // Every way a loop closes, with a switch due at its first back edge (and due again after
  // the first poll): the loop goes on as it would have, and polls there alone.
  struct Loop {
    const char* name;
    std::function<int32_t(int32_t)> java;
  };
  const Loop loops[] = {
      {"downToZero", [](int32_t n) { int32_t s = 0; for (int32_t i = n; i >= 0; --i) s = wrap(int64_t(s) * 3 + i); return s; }},
      {"bitsUntilZero", [](int32_t n) { int32_t s = 1; for (uint32_t x = uint32_t(n); x != 0; x >>= 2) s = wrap(int64_t(s) * 5 + (x & 3)); return s; }},
      {"aboveMinus", [](int32_t n) { int32_t s = 0; for (int32_t j = 0; j > -n; j -= 2) s += j ^ 0x55; for (int32_t k = 0; k > -300; k -= 7) s += k; return s; }},
      {"whileEqual", [](int32_t n) { int32_t s = 0, y = n; do { s += 11; y -= 5; } while (y == 0); return s + y; }},
      {"untilBreak", [](int32_t n) { int32_t z = 0, s = 0; for (;;) { if (z >= n) break; s = wrap(int64_t(s) + z * z); ++z; } return s; }},
  };
  for (const Loop& loop : loops) {
    for (int32_t n : {-3, 0, 1, 5, 10, 1000}) {
      polls = 0;
      // One held poll means that the first call leaves the flag set and the second clears it,
      // which is where the 2 expected below comes from.
      pollsHeld = 1;
      rescheduleFlag = 1;
      EXPECT_EQ(call(loop.name, n), loop.java(n)) << loop.name << " " << n;
      // untilBreak closes with a goto, which polls and goes on: it leaves before its first
      // back edge when n <= 0, and after its first when n = 1.
      EXPECT_EQ(polls, std::string_view(loop.name) == "untilBreak" ? std::clamp(n, 0, 2) : 2) << loop.name << " " << n;
    }
  }
  pollsHeld = 0;
  rescheduleFlag = 0;
  int32_t d = 3 + 4, e = 4 + 5, f = 5 + 3, g = d * e, h = e * f, i = f * g, j = g - h, k = i ^ j,
          l = k + 3, m = l * 3;
  // d to l are read again in each of the five turns, so nine values have to last through the loop
  // besides the sum and the counter.
  for (int n = 0; n < 5; ++n) m += d + e + f + g + h + i + j + k + l + n;
  EXPECT_EQ(call("manyLocals", 3, 4, 5), m);
}

TEST_F(Snippets, AReturnReachedByFallingThroughRunsPastNoLiteralPool) {
  for (int32_t n : {0, 1, 5}) {
    uint32_t s = 0x12345678;
    for (int32_t i = 0; i < n; ++i) {
      // Forty rounds of arithmetic with constants that fit no ARM immediate. A pc-relative load
      // reaches 4095 bytes at most, so in a long body the constants have to lie near the code that
      // loads them, and the code must not run into them.
      for (int k = 0; k < 40; ++k) {
        s = (s * 31 + uint32_t(i)) ^ 0x5A5A5A5Au;
        s = (s * 33 - uint32_t(i)) ^ 0x3C3C3C3Cu;
        s = s * 17 + (s >> 3);
      }
    }
    EXPECT_EQ(call("longLoop", n), int32_t(s)) << n;
  }
}

TEST_F(Snippets, SwitchesChooseTheirCase) {
  // Five neighbouring keys, 3 to 7, give 30, 41, 52, 63 and 74; 2 and 8 are the first misses on
  // either side.
  auto table = [](int32_t k) { return k >= 3 && k <= 7 ? 30 + (k - 3) * 11 : -1; };
  auto sparse = [](int32_t k) {
    switch (k) {
      case 1: return 1; case 10: return 2; case 100: return 3; case 1000: return 4;
      case 10000: return 5; default: return 0;
    }
  };
  // The keys run from INT32_MIN to INT32_MAX, so a search that subtracted one from another would
  // overflow; it has to compare them.
  auto extremes = [](int32_t k) {
    switch (k) {
      case INT32_MIN: return 1; case -1000000: return 2; case -5: return 3; case 0: return 4;
      case 7: return 5; case 8: return 6; case 9: return 7; case 10: return 8; case 11: return 9;
      case 1 << 20: return 10; case 0x7FFFFFF0: return 11; case INT32_MAX: return 12;
      default: return 0;
    }
  };
  auto four = [](int32_t k) {
    switch (k) {
      case -70000: return 1; case 3: return 2; case 123456789: return 3; case 2000000000: return 4;
      default: return 0;
    }
  };
  std::vector<int32_t> keys(std::begin(kInts), std::end(kInts));
  // These are the cases' keys and their neighbours: a key that misses by one must reach the
  // default.
  for (int32_t k : {3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 99, 101, 999, 1001, 9999, 10000, 10001, -5, -4,
                    -6, -1000000, -999999, 1 << 20, (1 << 20) + 1, 0x7FFFFFF0, 0x7FFFFFEF,
                    INT32_MAX - 1, INT32_MIN + 1, -70000, 2000000000, 123456789}) {
    keys.push_back(k);
  }
  for (int32_t k : keys) {
    EXPECT_EQ(call("table", k), table(k)) << k;
    EXPECT_EQ(call("sparse", k), sparse(k)) << k;
    EXPECT_EQ(call("extremes", k), extremes(k)) << k;
    EXPECT_EQ(call("fourKeys", k), four(k)) << k;
  }
}

TEST_F(Snippets, CallsPassArgumentsInRegistersAndOnTheStack) {
  auto add = [](int32_t a, int32_t b) { return wrap(int64_t(a) + b); };
  for (int32_t a : kInts) {
    // Each argument is weighted by its place, so two that changed places show. For a = 0 this is
    // 70 + 7 * 6 = 112, and the whole result is 1 * 2 + 112 = 114.
    int32_t seven = wrap(int64_t(a) + 2 * 1 + 3 * 2 + 4 * 3 + 5 * 4 + 6 * 5 + 7 * int64_t(add(a, 6)));
    EXPECT_EQ(call("calls", a), wrap(int64_t(add(a, 1)) * add(add(a, 2), a) + seven)) << a;
  }
  int32_t f = 1;
  for (int32_t n = 1; n <= 20; ++n) {
    // From 13 on the product exceeds int and wraps: 13! is 6227020800, which becomes 1932053504.
    f = wrap(int64_t(f) * n);
    EXPECT_EQ(call("factorial", n), f) << n;
  }
}

TEST_F(Snippets, StaticsArraysAndObjects) {
  EXPECT_EQ(call("statics", 100), 4950);
  // The static itself must hold the sum as well, not just the method's result.
  EXPECT_EQ(world->statics()[0], 4950u);
  for (int32_t n : {0, 1, 5, 100, 300}) {
    int32_t s = 0;
    for (int32_t i = 0; i < n; ++i) s += 3 * i;
    // The narrow elements lose their upper bits when stored: for n = 100 the char is 100000 -
    // 65536 = 34464, and for n = 300 the byte is 44.
    EXPECT_EQ(call("arrays", n), s + int8_t(n) + uint16_t(n * 1000) + int16_t(n * 5000) + 4) << n;
  }
  EXPECT_EQ(call("element", 1), 5);
  EXPECT_EQ(trap, kNoTrap);
  EXPECT_EQ(call("element", 2), 0);
  // Read as unsigned, -1 and INT32_MIN lie above any array length, so one comparison with the
  // length can catch indexes on either side.
  for (int32_t i : {3, -1, 1000, INT32_MIN}) {
    call("element", i);
    EXPECT_EQ(trap, kArrayIndex) << i;
  }
  for (int32_t x : {0, 3, -7, 1000}) {
    for (int32_t y : {1, 5, -2}) EXPECT_EQ(call("points", x, y), x * y - y + y * (y + x));
  }
}

TEST_F(Snippets, CountedLoopsTrapWhereTheirIndexLeavesTheArray) {
  EXPECT_EQ(call("countedSum", 100), 3 * 99 * 100 / 2);
  EXPECT_EQ(trap, kNoTrap);
  struct Case {
    const char* method;
    int32_t n, skip;
    int32_t result;  // when it does not trap
  };
  // A result of -1 marks a case that must trap. sieve finds the 25 primes below 100. steppedBy
  // with step 3 reads 0, 3, 6 and 9; with 0x7FFFFFFF it ends after one read, and with -1 it leaves
  // the array at its lower end.
  const Case cases[] = {
      {"countedReassigned", 1, 0, 1}, {"countedReassigned", 4, 0, -1},
      {"countedIndexChanged", 4, 1, 4}, {"countedIndexChanged", 4, 4, -1},
      {"countedIncrementFirst", 0, 0, 0}, {"countedIncrementFirst", 3, 0, -1},
      {"countedFromMinusOne", 0, 0, -1}, {"countedFromMinusOne", 3, 0, -1},
      {"sieve", 100, 0, 25}, {"sieve", 2, 0, 0}, {"sieve", 0, 0, 0},
      {"steppedBy", 10, 3, 4}, {"steppedBy", 10, 0x7FFFFFFF, 1}, {"steppedBy", 10, -1, -1},
      {"startsAtSum", 4, 1, 3}, {"startsAtSum", 4, -1, -1},
  };
  for (const Case& c : cases) {
    int32_t result = call(c.method, c.n, c.skip);
    if (c.result >= 0) {
      EXPECT_EQ(trap, kNoTrap) << c.method << " " << c.n;
      EXPECT_EQ(result, c.result) << c.method << " " << c.n;
    } else {
      EXPECT_EQ(trap, kArrayIndex) << c.method << " " << c.n;
    }
  }
  // The access behind the moved index trapped, not the one in front of it.
  call("countedIndexChanged", 4, 4);
  EXPECT_EQ(world->statics()[0], 1u);
}

TEST_F(Snippets, ALocalStoredInALoopIsCheckedAgain) {
  EXPECT_EQ(call("reassigned", 1), 1);
  EXPECT_EQ(trap, kNoTrap);
  // One turn succeeds and a second traps, so a null check made before the loop does not hold for a
  // local that the loop stores into.
  call("reassigned", 2);
  EXPECT_EQ(trap, kNullPointer);
  EXPECT_EQ(call("reassigned", 200), 1 + 199 * 200 / 2);
  // The loop's test reads the array's length first: null traps there.
  EXPECT_EQ(call("lengthInLoop", 5), 10);
  call("lengthInLoop", -1);
  EXPECT_EQ(trap, kNullPointer);
  for (int32_t n : {0, 1, 5, 100}) {
    for (int32_t k : {1, 3}) {
      uint32_t s = 0;
      // The two products are folded in as unsigned, so the sum wraps as Java's does.
      for (int32_t i = 0; i < n; i += k) s = s * 31 + uint32_t(i) * 7 - uint32_t(i) * 15;
      EXPECT_EQ(call("accumulate", n, k), int32_t(s)) << n << " " << k;
    }
  }
}

TEST_F(Snippets, GuardedLoopsTrapAtTheIterationJavaDoes) {
  // Java's way through window(): the result, or the trap and the iteration it came in.
  auto window = [](int32_t start, int32_t n, int32_t len, int& trapKind, int32_t& at) {
    std::vector<int32_t> a(size_t(std::max(len, 0)));
    auto inside = [&](int64_t i) { return i >= 0 && i < len; };
    int32_t s = 0;
    trapKind = kNoTrap;
    for (int32_t i = start; i < n; i++) {
      // Noted before the checks, so a trap leaves the iteration it came in. When the loop makes no
      // turn it stays 0x5A5A, the value the test puts into the static.
      at = i;
      if (len < 0) return trapKind = kNullPointer, 0;
      // Wraps as the index sums in Java do: from INT32_MIN the lower index becomes INT32_MAX,
      // which is outside.
      int32_t lower = wrap(int64_t(i) - 1), upper = wrap(int64_t(i) + 2);
      if (!inside(lower) || !inside(upper)) return trapKind = kArrayIndex, 0;
      s = wrap(int64_t(s) + a[size_t(lower)] + 3 * int64_t(a[size_t(upper)]));
      if (!inside(i)) return trapKind = kArrayIndex, 0;
      a[size_t(i)] = s;
    }
    return s;
  };
  struct Case {
    int32_t start, n, len;
  };
  // {1, 8, 10} fits exactly, as i = 7 reads index 9; one element less or one turn more traps at i
  // + 2. {0, 8, 10} traps at once at i - 1. Where start is not below n even a null array does not
  // trap.
  const Case cases[] = {
      {1, 8, 10}, {1, 8, 9}, {1, 9, 10}, {0, 8, 10}, {1, 1, 0}, {5, 3, 4}, {1, 5, -1},
      {7, 3, -1}, {1, INT32_MAX, 10}, {INT32_MIN, 5, 10}, {INT32_MAX - 1, INT32_MAX, 10},
      {2, 200, 202}, {2, 200, 201},
  };
  for (const Case& c : cases) {
    int expectedTrap;
    int32_t at = 0x5A5A;
    int32_t result = window(c.start, c.n, c.len, expectedTrap, at);
    world->statics()[0] = 0x5A5A;
    int32_t got = call("window", c.start, c.n, c.len);
    EXPECT_EQ(trap, expectedTrap) << c.start << " " << c.n << " " << c.len;
    EXPECT_EQ(int32_t(world->statics()[0]), at) << c.start << " " << c.n << " " << c.len;
    if (expectedTrap == kNoTrap) {
      EXPECT_EQ(got, result) << c.start << " " << c.n << " " << c.len;
    }
  }
  for (int32_t len : {0, 3, 16, 17, 18, 19, 100}) {
    int32_t s = 0, at = -1;
    std::vector<int32_t> a(static_cast<size_t>(len));
    int expectedTrap = kNoTrap;
    for (int32_t i = 0; i < 16 && expectedTrap == kNoTrap; i += 2) {
      at = i;
      // i goes up to 14, so the highest index is 17: length 18 just fits, while 17 traps at the
      // last turn.
      if (i + 3 >= len) {
        expectedTrap = kArrayIndex;
        break;
      }
      a[size_t(i + 3)] = i;
      // The element read here was stored one turn earlier: at i = 4 it is a[5], which the turn at
      // i = 2 set to 2.
      s = s * 3 + a[size_t(i + 1)];
    }
    int32_t got = call("fixedWindow", len);
    EXPECT_EQ(trap, expectedTrap) << len;
    EXPECT_EQ(int32_t(world->statics()[0]), at) << len;
    if (expectedTrap == kNoTrap) {
      EXPECT_EQ(got, s) << len;
    }
  }
}

TEST_F(Snippets, ATableReadAtAConstantsCharactersTrapsWhereJavaDoes) {
  // The copies read widths[c] unchecked when the guard found the table longer than the
  // text's greatest character ('w', 119); a shorter table, a null one and reads of the text
  // past either end run the loop as written. Short runs take the copy without a poll.
  const std::u16string text = u"Calm sea, wind north-west; the keeper's log, page 42.";
  auto textWidth = [&](int32_t start, int32_t end, int32_t len, int& trapKind, int32_t& at) {
    int32_t w = 0;
    trapKind = kNoTrap;
    for (int32_t i = start; i < end; i++) {
      at = i;
      if (i < 0 || i >= int32_t(text.size())) return trapKind = kStringIndex, 0;
      // The character is read before the table is used, so an index outside the text traps ahead
      // of a null table, and a null table ahead of an index it is too short for.
      if (len < 0) return trapKind = kNullPointer, 0;
      if (text[size_t(i)] >= len) return trapKind = kArrayIndex, 0;
      w += text[size_t(i)] & 7;
    }
    return w;
  };
  struct Case {
    int32_t start, end, len;
  };
  // The text has 53 characters and its first 'w' at index 10. A table of 119 therefore traps
  // there, but does not when only the first ten characters are read. With 47 entries, the '-' at
  // 20 still fits and the 'w' at 21 traps.
  const Case cases[] = {
      {0, 53, 120}, {0, 53, 119}, {0, 10, 119}, {3, 9, 119}, {0, 53, -1}, {5, 5, -1},
      {-1, 5, 120}, {50, 54, 120}, {20, 53, 0},  {20, 53, 47}, {30, 53, 200},
  };
  for (const Case& c : cases) {
    int expectedTrap;
    int32_t at = 0x5A5A;
    int32_t result = textWidth(c.start, c.end, c.len, expectedTrap, at);
    world->statics()[0] = 0x5A5A;
    int32_t got = call("textWidth", c.start, c.end, c.len);
    EXPECT_EQ(trap, expectedTrap) << c.start << " " << c.end << " " << c.len;
    EXPECT_EQ(int32_t(world->statics()[0]), at) << c.start << " " << c.end << " " << c.len;
    if (expectedTrap == kNoTrap) {
      EXPECT_EQ(got, result) << c.start << " " << c.end << " " << c.len;
    }
  }
}

// A byte array of the snippets' heap holding `bytes` (none: null).
uint32_t byteArray(const std::optional<std::vector<int8_t>>& bytes) {
  if (!bytes) return 0;
  uint32_t array = snippetNewArray(int32_t(bytes->size()), 1);
  std::copy(bytes->begin(), bytes->end(), reinterpret_cast<int8_t*>(uintptr_t(array) + kernel::kArrayElementsOffset));
  return array;
}

TEST_F(Snippets, LongsStoredIntoTheirOwnLocalsFollowJava) {
  for (int32_t a : {0, 1, -1, 0x12345678, INT32_MIN, INT32_MAX}) {
    for (int32_t b : {0, -1, 0x7654321}) {
      for (int32_t c : {0, 5, -77, INT32_MIN}) {
        // a and c are widened with their sign and b without it: b = -1 counts as 4294967295.
        uint64_t x = uint64_t(int64_t(a)), y = uint64_t(uint32_t(b)) + uint64_t(int64_t(c));
        for (int i = 0; i < 3; ++i) {
          // Each step writes a two-word result over one of its own operands, so a half written too
          // early would spoil the other. With a = 1 and b = c = 0 both x and y are 0x100000000
          // after the first turn.
          x += y;
          y = x >> 32;
          x <<= 32;
          x -= y;
          y ^= x;
        }
        uint32_t r = uint32_t(x) ^ uint32_t(x >> 32) ^ uint32_t(y) * 31 ^ uint32_t(y >> 32);
        EXPECT_EQ(call("longWords", a, b, c), int32_t(r)) << a << " " << b << " " << c;
      }
    }
  }
}

TEST_F(Snippets, LoopsCopiedForNullChecksTrapWhereJavaDoes) {
  // A null row traps at the first column in range, and only then; a short row at the first
  // column past it.
  struct Case {
    int32_t origin, len;
  };
  // From 55 the columns 55 to 63 are in range and the rest are passed over; with length 60 the
  // read at 60 traps. From -3 a null row traps at column 0, in the fourth turn, while from -20 and
  // 70 no column is in range and the null row does no harm.
  const Case cases[] = {{0, 64}, {-5, 64}, {55, 64}, {55, 60}, {0, -1}, {-3, -1}, {-20, -1}, {70, -1},
                        {INT32_MAX - 3, 64}};
  for (const Case& c : cases) {
    int expectedTrap = kNoTrap;
    int32_t s = 0, at = 0;
    for (int32_t x = 0; x < 15; ++x) {
      // Noted for columns that are passed over too, so without a trap it ends at origin + 14,
      // wrapped where the sum overflows.
      at = wrap(int64_t(c.origin) + x);
      if (at < 0 || at >= 64) continue;
      if (c.len < 0) {
        expectedTrap = kNullPointer;
        break;
      }
      if (at >= c.len) {
        expectedTrap = kArrayIndex;
        break;
      }
      s += x;
    }
    int32_t got = call("rowWindow", c.origin, c.len);
    EXPECT_EQ(trap, expectedTrap) << c.origin << " " << c.len;
    EXPECT_EQ(int32_t(world->statics()[0]), at) << c.origin << " " << c.len;
    if (expectedTrap == kNoTrap) {
      EXPECT_EQ(got, s) << c.origin << " " << c.len;
    }
  }
}

TEST_F(Snippets, AColumnMovedAfterItsRangeTestIsCheckedAgain) {
  struct Case {
    int32_t origin, len, k;
  };
  // With k = 55 the turn at x = 9 lands on 64, one past the end, and k = -1 leaves at the lower
  // end at once. {50, 70, 5} moves the columns 50 to 63 to 55 to 68, which all fit.
  const Case cases[] = {{0, 64, 0}, {-5, 64, 3}, {0, 64, 55}, {0, 64, -1}, {50, 64, 0}, {50, 70, 5}};
  for (const Case& c : cases) {
    int expectedTrap = kNoTrap;
    int32_t s = 0, at = 0;
    for (int32_t x = 0; x < 15; ++x) {
      at = c.origin + x;
      if (at < 0 || at >= 64) continue;
      // The test above covered the column before this move, so it says nothing about the index
      // used now.
      at += c.k;
      if (at < 0 || at >= c.len) {
        expectedTrap = kArrayIndex;
        break;
      }
      s += x;
    }
    int32_t got = call("rowShifted", c.origin, c.len, c.k);
    EXPECT_EQ(trap, expectedTrap) << c.origin << " " << c.len << " " << c.k;
    EXPECT_EQ(int32_t(world->statics()[0]), at) << c.origin << " " << c.len << " " << c.k;
    if (expectedTrap == kNoTrap) {
      EXPECT_EQ(got, s) << c.origin << " " << c.len << " " << c.k;
    }
  }
}

TEST_F(Snippets, SteppedOffsetsTrapAtTheIterationJavaDoes) {
  std::vector<int8_t> bytes(64);
  // 37 is odd, so the 64 bytes all differ, and a read at a wrong place changes the result.
  for (size_t j = 0; j < bytes.size(); ++j) bytes[j] = int8_t(j * 37 + 11);
  const uint32_t block = byteArray(bytes);
  // Java's way through each method: the result, or the trap and the iteration it came in.
  struct Outcome {
    int32_t result = 0;
    int trap = kNoTrap;
    int32_t at = 0x5A5A;
  };
  using Method = std::function<Outcome(bool present, int32_t start, int32_t n, int32_t offset)>;
  // Answers whether the read may go ahead, and notes the trap if not. Null is tested first, as a
  // null array has no length to compare with.
  auto read = [&](bool present, int32_t index, Outcome& o) {
    if (!present) return o.trap = kNullPointer, false;
    if (index < 0 || index >= int32_t(bytes.size())) return o.trap = kArrayIndex, false;
    return true;
  };
  const Method packWords = [&](bool present, int32_t start, int32_t n, int32_t offset) {
    Outcome o;
    for (int32_t i = start; i < n; i++, offset = wrap(int64_t(offset) + 4)) {
      o.at = i;
      int32_t o1 = wrap(int64_t(offset) + 1), o3 = wrap(int64_t(offset) + 3);
      // The reads stop at the first one that fails, in Java's order. From offset 0 sixteen turns
      // end with the reads 60, 61 and 63, an exact fit for 64 bytes; from offset 1 the last turn
      // reaches 64 and traps.
      if (!read(present, offset, o) || !read(present, o1, o) || !read(present, o3, o)) return o;
      int32_t word = (bytes[size_t(offset)] & 0xFF) | (bytes[size_t(o1)] & 0xFF) << 8 | shl(bytes[size_t(o3)], 24);
      o.result = wrap(int64_t(o.result) * 31 + word);
    }
    return o;
  };
  const Method skipPack = [&](bool present, int32_t start, int32_t n, int32_t offset) {
    Outcome o;
    for (int32_t i = start; i < n; i++) {
      o.at = i;
      int32_t o2 = wrap(int64_t(offset) + 2);
      if (!read(present, o2, o)) return o;
      o.result = wrap(int64_t(o.result) * 7 + bytes[size_t(o2)]);
      // The offset moves on even turns only, between the two reads. From i = 0 and offset 0 the
      // first turn reads byte 2 twice, before and after the move to 3; the second reads byte 5 and
      // then byte 2.
      if ((i & 1) == 0) offset = wrap(int64_t(offset) + 3);
      int32_t before = wrap(int64_t(offset) - 1);
      if (!read(present, before, o)) return o;
      o.result = wrap(int64_t(o.result) + bytes[size_t(before)]);
    }
    return o;
  };
  const Method lagPack = [&](bool present, int32_t start, int32_t n, int32_t offset) {
    Outcome o;
    // This method counts its turns from 0, where the other two leave 0x5A5A when the loop makes
    // none.
    o.at = 0;
    for (int32_t i = start; i < n; offset = wrap(int64_t(offset) + 2)) {
      ++o.at;
      if (!read(present, offset, o)) return o;
      o.result = wrap(int64_t(o.result) + bytes[size_t(offset)]);
      // The counter moves only when the sum is no multiple of 3, so n does not bound the turns.
      // The offset still grows by 2 each time and leaves the array in the end, which stops the
      // loop with a trap.
      if (o.result % 3 != 0) i++;
    }
    return o;
  };
  struct Case {
    int32_t start, n, offset;
  };
  // Exact fits, one byte over at the last turn, no turn, starts outside, turns that
  // overflow, offsets whose end overflows, and more turns than any array has bytes.
  const Case cases[] = {
      {0, 16, 0}, {0, 16, 1}, {0, 17, 0}, {3, 10, -12}, {0, 0, 0}, {5, 3, 100}, {-5, 11, 0},
      {INT32_MIN, INT32_MAX, 0}, {INT32_MAX - 2, INT32_MAX, 56}, {0, 3, INT32_MAX - 2},
      {0, (1 << 28) + 1, 0}, {0, 1 << 27, INT32_MAX - 100}, {1, 21, 0}, {0, 21, 0}, {0, 22, 0},
      {0, 31, 0}, {0, 32, 0}, {-2, 20, 1}, {0, 1, 62}, {0, 1, 61},
  };
  const std::pair<const char*, const Method*> methods[] = {
      {"packWords", &packWords}, {"skipPack", &skipPack}, {"lagPack", &lagPack}};
  for (auto [name, method] : methods) {
    for (bool present : {true, false}) {
      for (const Case& c : cases) {
        Outcome expected = (*method)(present, c.start, c.n, c.offset);
        world->statics()[0] = 0x5A5A;
        int32_t got = call(name, int32_t(present ? block : 0), c.start, c.n, c.offset);
        std::string what = std::string(name) + " " + std::to_string(c.start) + " " + std::to_string(c.n) + " " +
                           std::to_string(c.offset) + (present ? "" : " null");
        EXPECT_EQ(trap, expected.trap) << what;
        EXPECT_EQ(int32_t(world->statics()[0]), expected.at) << what;
        if (expected.trap == kNoTrap) {
          EXPECT_EQ(got, expected.result) << what;
        }
      }
    }
  }
}

TEST_F(Snippets, ConstantIndexesTrapAtTheFirstOneOutside) {
  // (length, trap, the statement it came in)
  const std::tuple<int32_t, int, uint32_t> cases[] = {
      {0, kArrayIndex, 0}, {3, kArrayIndex, 0}, {4, kArrayIndex, 2}, {5, kArrayIndex, 2}, {6, kNoTrap, 2},
  };
  for (auto [n, expected, statement] : cases) {
    int32_t result = call("constantIndexes", n);
    EXPECT_EQ(trap, expected) << n;
    EXPECT_EQ(world->statics()[0], statement) << n;
    if (expected == kNoTrap) {
      EXPECT_EQ(result, 8);
    }
  }
}

TEST_F(Snippets, LongsThroughTheRuntime) {
  for (int32_t a : kInts) {
    for (int32_t b : {0, 1, -1, 0x7FFFFFFF, INT32_MIN, 0x12345678}) {
      for (int32_t c : {0, 3, -1, INT32_MIN}) {
        // The product takes both factors without their signs, then adds c once without its sign
        // and once with it: c = -1 adds 0xFFFFFFFF - 1.
        uint64_t p = uint64_t(uint32_t(a)) * uint32_t(b) + uint32_t(c) + uint64_t(int64_t(c));
        uint64_t q = uint64_t(int64_t(a) * b) - (p >> 32) * uint64_t(int64_t(c)) + p * p;
        EXPECT_EQ(call("wideProducts", a, b, c),
                  int32_t(uint32_t(p)) ^ int32_t(uint32_t(p >> 32)) ^ int32_t(uint32_t(q >> 17)) ^ int32_t(uint32_t(q)))
            << a << " " << b << " " << c;
      }
    }
    for (int32_t b : {0, 1, -3, 65537, INT32_MIN}) {
      // y differs from x in the high word only, so a comparison that looked at the low words would
      // call them equal; x < y holds for every pair here and adds 1.
      int64_t x = int64_t(a) * b, y = x + 0x100000000LL;
      EXPECT_EQ(call("longs", a, b),
                wrap(int64_t(int32_t(uint32_t(uint64_t(y) >> 16))) + int32_t(x % 1000) + (x < y)))
          << a << " " << b;
    }
  }
}

}  // namespace
}  // namespace brevanic::compiler::translate::testing

#endif  // __arm__
