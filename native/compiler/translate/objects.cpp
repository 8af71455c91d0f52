// Fields, arrays, calls, allocation and type checks.
#include <algorithm>

#include "compiler/codegen/compile_errors.h"
#include "compiler/translate/instruction_reading.h"
#include "compiler/translate/translation.h"
#include "compiler/verify/bytecode.h"
#include "layout/object_layout.h"
#include "layout/string_layout.h"

namespace brevanic::compiler::translate {

using namespace codegen;  // registers, encoders
namespace op = verify::op;

namespace {

unsigned elementShift(char letter) {
  switch (letter) {
    case 'Z': case 'B': return 0;
    case 'C': case 'S': return 1;
    case 'J': case 'D': return 3;
    default: return 2;
  }
}

uint8_t lowType(char letter) { return letter == 'J' ? vt::kLongLow : vt::kDoubleLow; }
uint8_t highType(char letter) { return letter == 'J' ? vt::kLongHigh : vt::kDoubleHigh; }

}  // namespace

void Translation::loadFrom(Reg base, int32_t offset, char type, uint16_t keep) {
  bool half = type == 'B' || type == 'C' || type == 'S';
  int32_t reach = half ? 256 : 4096 - 4;
  if (offset <= -reach || offset >= reach) {
    Reg t = temp(keep | bit(base));
    gen_.loadConstant(t, uint32_t(offset));
    gen_.dp(DpOp::ADD, t, base, Operand2::reg(t));
    base = t;
    offset = 0;
  }
  Reg d = allocate(depth(), keep | (isWide(type) ? bit(base) : 0));
  switch (type) {
    case 'Z': gen_.emit(loadByte(d, Address::imm(base, offset))); break;
    case 'B': gen_.emit(loadStoreHalf(HalfOp::LDRSB, d, Address::imm(base, offset))); break;
    case 'C': gen_.emit(loadStoreHalf(HalfOp::LDRH, d, Address::imm(base, offset))); break;
    case 'S': gen_.emit(loadStoreHalf(HalfOp::LDRSH, d, Address::imm(base, offset))); break;
    default: gen_.emit(loadWord(d, Address::imm(base, offset))); break;
  }
  if (!isWide(type)) {
    uint8_t t = typeOfLetter(type);
    return pushRegister(d, t, -int32_t(t));
  }
  pushRegister(d, lowType(type), -int32_t(lowType(type)));
  Reg h = allocate(depth(), keep | bit(base));
  gen_.emit(loadWord(h, Address::imm(base, offset + 4)));
  pushRegister(h, highType(type), -int32_t(highType(type)));
}

void Translation::storeTo(Reg base, int32_t offset, char type, const StackEntry* value) {
  bool half = type == 'C' || type == 'S';
  int32_t reach = half ? 256 : 4096 - 4;
  uint16_t keep = bit(base);
  std::vector<Reg> regs;
  for (int w = 0; w < (isWide(type) ? 2 : 1); ++w) {
    Reg r = regFor(value[w], keep);
    keep |= bit(r);
    regs.push_back(r);
  }
  if (offset < 0 || offset >= reach) {
    Reg t = temp(keep);
    gen_.loadConstant(t, uint32_t(offset));
    gen_.dp(DpOp::ADD, t, base, Operand2::reg(t));
    base = t;
    offset = 0;
  }
  switch (type) {
    case 'Z': case 'B': gen_.emit(storeByte(regs[0], Address::imm(base, offset))); break;
    case 'C': case 'S': gen_.emit(loadStoreHalf(HalfOp::STRH, regs[0], Address::imm(base, offset))); break;
    default:
      gen_.emit(storeWord(regs[0], Address::imm(base, offset)));
      if (isWide(type)) gen_.emit(storeWord(regs[1], Address::imm(base, offset + 4)));
      break;
  }
}

void Translation::fieldAccess(uint8_t opcode, uint16_t index) {
  bool isStatic = opcode == op::getstatic || opcode == op::putstatic;
  const classfile::MemberRef* ref = cls_.pool.memberRef(index);
  if (!ref) fail(ErrorKind::Error, "class format error in " + std::string(cls_.name));
  Result<ResolvedField> resolved = env_.field(index, opcode);
  if (!resolved) {
    // The value the instruction would have pushed stands in an unused register: the trap
    // never returns.
    char type = ref->descriptor.empty() ? 'I' : ref->descriptor[0];
    uint32_t words = isWide(type) ? 2 : 1;
    linkError(resolved.error());
    if (opcode == op::putstatic || opcode == op::putfield) {
      return drop(words + (opcode == op::putfield ? 1 : 0));
    }
    if (opcode == op::getfield) drop(1);
    return pushResult(type == '[' ? 'L' : type);
  }
  ResolvedField& f = *resolved;
  char type = f.type == '[' ? 'L' : f.type;
  uint32_t words = isWide(type) ? 2 : 1;
  bool reference = type == 'L';
  if (isStatic) classInitialization(f.initializer);
  uint32_t fieldKey = uint32_t(index) << 16;

  if (opcode == op::putstatic && f.constant) return drop(words);
  if (opcode == op::getstatic) {
    if (f.constant) {
      if (reference) return pushLiteral(f.literal);
      if (isWide(type)) {
        pushConstant(f.low, lowType(type));
        return pushConstant(f.high, highType(type));
      }
      return pushConstant(f.low, typeOfLetter(type));
    }
    Reg base = temp();
    gen_.loadLiteral(base, LiteralKind::DataAddress, f.address);
    loadFrom(base, 0, type, 0);
    if (reference) {
      top().origin = fieldKey;
      if (nullChecked(fieldKey)) top().check = 0;
    }
    return;
  }
  if (opcode == op::getfield) {
    nullCheck(depth() - 1);
    StackEntry object = top();
    Reg base = use(depth() - 1);
    drop(1);
    loadFrom(base, f.offset, type, 0);
    if (reference && object.origin != 0 && object.origin <= 0xFFFF) {
      top().origin = fieldKey + object.origin;
      if (nullChecked(top().origin)) top().check = 0;
    }
    return;
  }

  // putstatic, putfield: the value is on top, the object (putfield) below it.
  size_t valueAt = depth() - words;
  std::vector<StackEntry> value(stack_.begin() + valueAt, stack_.end());
  uint32_t objectOrigin = 0;
  if (opcode == op::putstatic) {
    Reg base = temp();
    gen_.loadLiteral(base, LiteralKind::DataAddress, f.address);
    storeTo(base, 0, type, value.data());
    drop(words);
  } else {
    size_t objectAt = valueAt - 1;
    nullCheck(objectAt);
    objectOrigin = stack_[objectAt].origin;
    Reg base = use(objectAt);
    storeTo(base, f.offset, type, value.data());
    drop(words + 1);
  }
  if (!reference) return;
  auto readsField = [&](uint32_t origin) { return origin != 0 && origin >> 16 == index; };
  for (StackEntry& e : stack_) {
    if (readsField(e.origin)) e.origin = 0;
  }
  std::erase_if(boundsCheckedSet_, [&](auto& pair) { return readsField(pair.first); });
  if (value[0].check < 0) {
    std::erase_if(nullCheckedSet_, readsField);
  } else if (opcode == op::putstatic) {
    addNullChecked(fieldKey);
  } else if (objectOrigin != 0 && objectOrigin <= 0xFFFF) {
    addNullChecked(fieldKey + objectOrigin);
  }
}

bool Translation::byteMaskedNext() const {
  return verify::u1At(code_, next_) == op::sipush && verify::u2At(code_, next_ + 1) == 0xFF &&
         verify::u1At(code_, next_ + 3) == op::iand && !frameWithin(pc_, next_ + 4);
}

int32_t Translation::constantIndexReach(uint32_t array, int32_t index) const {
  // What the last two instructions pushed, as far as an element load needs: the local whose
  // reference the one before the last loaded, and the constant the last pushed.
  std::optional<uint32_t> arrayBefore, arrayLast;
  std::optional<int32_t> constantLast;
  int32_t reach = index;
  for (uint32_t p = next_; p < code_.size();) {
    if (frameWithin(pc_, p + 1)) break;
    if (std::any_of(method_.handlers.begin(), method_.handlers.end(), [&](const auto& h) {
          return (h.startPc > pc_ && h.startPc <= p) || (h.endPc > pc_ && h.endPc <= p);
        })) {
      break;
    }
    const uint8_t o = code_[p];
    std::optional<uint32_t> local = loadedLocal(code_, p, op::aload);
    std::optional<int32_t> constant = pushedIntConstant(code_, p);
    if (o >= op::iaload && o <= op::saload) {
      // Only this array at a constant index in the compare's immediate: another array, a
      // computed index or a negative one may throw something else first.
      if (arrayBefore != array || !constantLast || *constantLast < 0 || *constantLast > 255) break;
      reach = std::max(reach, *constantLast);
    } else if (!local && !constant && !loadedLocal(code_, p, op::iload)) {
      switch (o) {
        case op::nop: case op::pop: case op::dup:
        case op::iadd: case op::isub: case op::imul: case op::ineg:
        case op::ishl: case op::ishr: case op::iushr: case op::iand: case op::ior: case op::ixor:
        case op::i2b: case op::i2c: case op::i2s:
          break;
        default:
          return reach;
      }
    }
    arrayBefore = arrayLast;
    arrayLast = local;
    constantLast = constant;
    const uint64_t length = verify::instructionLength(code_, p);
    if (length == 0) break;
    p += uint32_t(length);
  }
  return reach;
}

void Translation::arrayAccess(uint8_t opcode) {
  static constexpr char kLetters[8] = {'I', 'J', 'F', 'D', 'L', 'B', 'C', 'S'};
  bool store = opcode >= op::iastore;
  char type = kLetters[opcode - (store ? op::iastore : op::iaload)];
  uint32_t words = store ? (isWide(type) ? 2 : 1) : 0;
  size_t arrayAt = depth() - 2 - words, indexAt = arrayAt + 1;
  nullCheck(arrayAt);
  const StackEntry array = stack_[arrayAt], index = stack_[indexAt];
  bool constantIndex = index.loc == Location::Constant;
  int32_t constant = int32_t(index.value);
  bool checked = boundsChecked(array.origin, index.origin) ||
                 (constantIndex && constant >= 0 && array.check >= 1 && constant < array.check) ||
                 (constantIndex && constantIndexChecked(array.origin, constant));
  // An int element of a plain local's array whose element 0 a loop keeps the address of:
  // one load, indexed by the register, once the index is known in range.
  std::optional<Reg> elements;
  if (!store && type == 'I' && !constantIndex && elementOffset_ == 0 && array.origin != 0 && array.origin <= 0xFFFF) {
    elements = elementsRegister(array.origin - 1);
  }
  auto loadElement = [&] {
    Reg i = use(indexAt, bit(*elements));
    drop(2);
    Reg d = allocate(depth(), bit(*elements) | bit(i));
    gen_.emit(loadWord(d, Address::reg(*elements, i, false, Shift::LSL, 2)));
    pushRegister(d, vt::kInt, -int32_t(vt::kInt));
  };
  if (checked && elements) return loadElement();
  Reg a = use(arrayAt);
  if (!checked) {
    int32_t checkedUpTo = constant;
    // The array of a plain local a loop keeps the length of (never stored in that loop).
    std::optional<Reg> kept;
    if (array.origin != 0 && array.origin <= 0xFFFF) kept = loopRegister(array.origin - 1, true);
    Reg length = kept ? *kept : temp(bit(a));
    if (!kept) gen_.emit(loadWord(length, Address::imm(a, int32_t(kernel::kArrayLengthOffset))));
    trapping_ = true;
    if (constantIndex && constant >= 0 && constant < 256) {
      // A load of a plain local's array: one check for the greatest index the loads straight
      // after it read (key(b) reading b[0] .. b[3]).
      if (!store && array.origin != 0 && array.origin <= 0xFFFF) {
        checkedUpTo = constantIndexReach(array.origin - 1, constant);
      }
      gen_.cmpImm(length, uint32_t(checkedUpTo));
      gen_.call(Target::runtime(RuntimeEntry::TrapArrayIndex), int(depth()), CallSiteKind::Body, Cond::LE);
    } else {
      Reg i = use(indexAt, bit(a) | bit(length));
      gen_.dp(DpOp::CMP, 0, length, Operand2::reg(i), true);
      gen_.call(Target::runtime(RuntimeEntry::TrapArrayIndex), int(depth()), CallSiteKind::Body, Cond::LS);
    }
    trapping_ = false;
    addBoundsChecked(array.origin, index.origin);
    if (constantIndex) addConstantIndexChecked(array.origin, checkedUpTo);
  }
  if (elements) return loadElement();
  // A reference store needs the class check unless the value is null or a string literal
  // going into an array this method made to take strings.
  const StackEntry& value = stack_[depth() - 1];
  const bool checkless = type == 'L' && store &&
                            ((value.loc == Location::Constant && value.type == vt::kReference && value.value == 0) ||
                             (value.stringLiteral && array.takesStrings));
  if (type == 'L' && store && !checkless) {
    return callEntry(RuntimeEntry::CheckArrayStore, 3, 'V');
  }
  unsigned shift = elementShift(type);
  Reg base = a;
  int32_t offset = int32_t(kernel::kArrayElementsOffset);
  uint16_t keep = bit(a);
  for (size_t i = indexAt + 1; i < depth(); ++i) keep |= bit(use(i, keep));
  if (constantIndex && constant >= 0 && constant < (1 << 20)) {
    offset = int32_t(kernel::kArrayElementsOffset) + (constant << shift);
  } else {
    Reg i = use(indexAt, keep);
    base = temp(keep | bit(i));
    gen_.dp(DpOp::ADD, base, a, Operand2::reg(i, Shift::LSL, shift));
    keep |= bit(base);
    offset += elementOffset_ * (1 << shift);
  }
  if (store) {
    std::vector<StackEntry> stored(stack_.end() - words, stack_.end());
    storeTo(base, offset, type, stored.data());
    drop(words + 2);
    // What a call to the store check forgets, a reference stored in place forgets too: the
    // element read before may have been this one.
    if (checkless) afterCall();
    return;
  }
  drop(2);
  if (type == 'B' && byteMaskedNext()) {
    loadFrom(base, offset, 'Z', 0);
    top().type = vt::kInt;
    top().check = -int32_t(vt::kInt);
    // The mask's instructions begin where the load's code ends: a handler's range ending or
    // starting at them still covers the load's checks, or does not.
    for (uint32_t p = next_; p < next_ + 4; ++p) pcAddress_[p] = gen_.position();
    next_ += 4;
    return;
  }
  loadFrom(base, offset, type, 0);
  if (type == 'L') {
    top().check = -vt::kReference;
    // A row of a two-dimensional array read again (map[y][x0], map[y][x1]) is known
    // non-null, and its (row, index) pairs bounds-checked, until a or i changes or a call or
    // an array store could have changed the element.
    if (uint32_t element = elementOrigin(array.origin, index.origin)) {
      top().origin = element;
      if (nullChecked(element)) top().check = 0;
    }
  }
}

void Translation::classInitialization(const std::optional<Target>& initializer) {
  if (!initializer) return;
  prepareCall(0);
  gen_.call(*initializer, int(depth()));
  afterCall();
}

void Translation::pushLiteral(const Target& target) {
  StackEntry e;
  e.loc = Location::Literal;
  e.literal = target;
  e.type = vt::kReference;
  e.check = 0;
  push(e);
}

void Translation::linkError(const Error& error) {
  if (error.kind == ErrorKind::OutOfMemory) throw Failure(error);
  prepareCall(0);
  gen_.loadLiteral(r0, LiteralKind::Reference, env_.message(error.message));
  gen_.loadConstant(r1, error.kind == ErrorKind::NoClassDefFoundError ? 7 : 5);
  trapping_ = true;
  gen_.call(Target::runtime(RuntimeEntry::LinkErrorTrap), int(depth()));
  trapping_ = false;
}

void Translation::invoke(uint8_t opcode, uint16_t index) {
  const classfile::MemberRef* ref = cls_.pool.memberRef(index);
  if (!ref) fail(ErrorKind::Error, "class format error in " + std::string(cls_.name));
  CallShape call = callShape(ref->descriptor);
  bool receiver = opcode != op::invokestatic;
  uint32_t args = call.argWords + (receiver ? 1 : 0);
  Result<ResolvedMethod> resolved = env_.method(index, opcode);
  if (!resolved) {
    linkError(resolved.error());
    drop(args);
    return pushResult(call.result);
  }
  ResolvedMethod& m = *resolved;
  if (m.inlined == Inline::StringLength || m.inlined == Inline::StringCharAt) return stringAccess(m.inlined);
  if (m.inlined == Inline::BufferLength) return bufferLength();
  if (m.inlined == Inline::ObjectInit) return drop(args);
  if (m.inlined == Inline::BufferCopiedString) {
    pushLiteral(m.inlinedClass);
    callEntry(RuntimeEntry::CopiedString, args + 1, 'L');
    top().check = 0;
    return;
  }
  if (opcode == op::invokestatic) classInitialization(m.initializer);
  if (m.passCallerClass) {
    pushLiteral(env_.selfClass());
    ++args;
  }
  if (m.countsForExitPoll) ++exitPollCalls_;
  bool checkReceiver = receiver && stack_[depth() - args].check < 0 &&
                       !(opcode == op::invokespecial && ref->name == "<init>");
  // Inside a loop that keeps values in registers, a buffer whose local lives in a register
  // is read and written there by charAt and append(char) run in place; r0 gets it only on
  // the way to the rare call, which is branched around (below).
  const bool bufferInPlace = activeLoop_ && (m.inlined == Inline::BufferAppendChar || m.inlined == Inline::BufferCharAt);
  const StackEntry receiverEntry = receiver ? stack_[depth() - args] : StackEntry{};
  Reg inPlace = r0;
  if (bufferInPlace && receiverEntry.loc == Location::Local) {
    const Home h = localHome(receiverEntry.value);
    if (h.inRegister && h.reg > r3 && h.reg != ip && h.reg != lr) inPlace = h.reg;
  }
  prepareCall(args, inPlace == r0 ? 0 : 1);
  int below = int(depth() - args);
  if (checkReceiver) {
    trapping_ = true;
    gen_.nullCheck(inPlace, below);
    trapping_ = false;
  }
  if (m.inlined == Inline::StringIndexOfChar) {
    if (scanInPlace()) {
      characterScan();
    } else {
      gen_.callRuntime(RuntimeEntry::StringIndexOfChar, below);
    }
  } else {
    // In a guarded loop's copy of few turns, a buffer whose lock the guard found free is not
    // tested again (lockFreeBuffers_), and every rare case goes on in the loop as written.
    const bool lockFree = bufferInPlace && receiverEntry.loc == Location::Local &&
                          std::find(lockFreeBuffers_.begin(), lockFreeBuffers_.end(), receiverEntry.value) !=
                              lockFreeBuffers_.end();
    // In a copy of few turns the rare case goes on in the loop as written: commonCase
    // branches there before the common case's work.
    codegen::Label* toWritten = nullptr;
    if (bufferInPlace && !lockFreeBuffers_.empty()) {
      auto written = std::find_if(writtenRare_.begin(), writtenRare_.end(),
                                  [&](const auto& w) { return w.first == pc_; });
      if (written == writtenRare_.end()) throw CodeGenerationError("an in-place call without its loop as written");
      toWritten = &written->second;
    }
    Cond called = m.inlined == Inline::None ? Cond::AL : commonCase(m, below, inPlace, lockFree, toWritten);
    // Inside a loop that keeps values in registers (loop_registers.h) the buffer's rare case
    // is branched around: the call and the loads that put the kept values back after it run
    // only when the common case did not.
    const bool aroundRare = bufferInPlace && called != Cond::AL;
    codegen::Label common;
    if (aroundRare && !toWritten) {
      gen_.branch(Cond(uint8_t(called) ^ 1), common);
      called = Cond::AL;
      rareCall_ = true;
      // The loop as written's rare case, where its copy of few turns goes on (nothing below
      // the arguments, so that both hold the same values in the same registers there).
      if (recordRare_ && below == 0) {
        writtenRare_.emplace_back(pc_, codegen::Label{});
        gen_.bind(writtenRare_.back().second);
      }
      if (inPlace != r0) gen_.dp(DpOp::MOV, r0, 0, Operand2::reg(inPlace));
    }
    if (!toWritten) {
      if (m.nativeDirect) gen_.callRuntime(RuntimeEntry::SaveNativeCallRegisters, below, called);
      switch (m.dispatch) {
        case Dispatch::Direct: gen_.call(m.entry, below, CallSiteKind::Body, called); break;
        case Dispatch::Virtual: gen_.virtualCall(m.slot, below, called); break;
        case Dispatch::Interface: gen_.interfaceCall(m.interfaceRecord, m.slot, below); break;
      }
    }
    if (aroundRare && !toWritten) {
      rareCall_ = false;
      reloadLoopRegisters();
      gen_.bind(common);
    }
  }
  drop(args);
  afterCall();
  // append answers its own buffer: the receiver's local when r0 did not get it.
  if (m.inlined == Inline::BufferAppendChar && inPlace != r0) {
    StackEntry self = receiverEntry;
    self.origin = 0;
    push(self);
  } else {
    pushResult(call.result);
  }
  if (m.inlined == Inline::BufferAppendChar) top().check = 0;
}

// The address of character i is value + offset + 2i whether the characters lie in a heap
// array or outside the heap (value 0, offset their address), so one sequence reads both. The
// words are read afresh at each use: nothing of the string is kept across a poll or a call,
// where the collector may move it, unless a loop keeps the address of its character 0 in a
// register (computed again after every poll's call). A constant (a literal word: `ldc`, or a
// constant static field) is a string of the image or a suite, whose characters lie outside
// the heap: its value is 0 and is not read, and a loop may keep its characters' address
// without computing it again after a poll.
void Translation::stringAccess(Inline which) {
  using kernel::StringObject;
  size_t stringAt = depth() - (which == Inline::StringLength ? 1 : 2);
  const bool constant = stack_[stringAt].loc == Location::Literal;
  // A String local that a loop keeps the characters' address or the count of (never stored
  // in the loop).
  std::optional<Reg> characters, count;
  const StackEntry& string = stack_[stringAt];
  const uint32_t local = string.value;
  if (string.loc == Location::Local && local < kLengthLocals) {
    characters = charactersRegister(local);
    count = loopRegister(local, true);
  }
  if (constant) characters = constantCharactersRegister(string.literal);
  nullCheck(stringAt);
  if (which == Inline::StringLength && count) {
    StackEntry length;
    length.loc = Location::Local;
    length.value = kLengthLocals + local;
    drop(1);
    return push(length);
  }
  if (which == Inline::StringLength) {
    Reg s = use(stringAt);
    drop(1);
    return loadFrom(s, int32_t(offsetof(StringObject, count)), 'I', 0);
  }
  size_t indexAt = stringAt + 1;
  // A read a guarded loop's copy answers for needs no check against the count.
  const GuardedLoop* loop = uncheckedCopy_;
  const bool checked = loop && std::find(loop->characterReads.begin(), loop->characterReads.end(), pc_) !=
                                   loop->characterReads.end();
  // Nothing of the string is read when its characters' address is kept and no check is due.
  Reg s = characters && checked ? *characters : use(stringAt);
  Reg address = temp(bit(s));
  Reg i = use(indexAt, bit(s) | bit(address));
  if (!checked) {
    if (!count) gen_.emit(loadWord(address, Address::imm(s, int32_t(offsetof(StringObject, count)))));
    trapping_ = true;
    gen_.dp(DpOp::CMP, 0, count ? *count : address, Operand2::reg(i), true);
    gen_.call(Target::runtime(RuntimeEntry::TrapStringIndex), int(depth()), CallSiteKind::Body, Cond::LS);
    trapping_ = false;
  }
  if (constant || characters) {
    if (characters) {
      gen_.dp(DpOp::ADD, address, *characters, Operand2::reg(i, Shift::LSL, 1));
    } else {
      gen_.emit(loadWord(address, Address::imm(s, int32_t(offsetof(StringObject, offset)))));
      gen_.dp(DpOp::ADD, address, address, Operand2::reg(i, Shift::LSL, 1));
    }
    drop(2);
    Reg d = allocate(depth(), bit(address));
    gen_.emit(loadStoreHalf(HalfOp::LDRH, d, Address::imm(address)));
    return pushRegister(d, vt::kChar, -int32_t(vt::kChar));
  }
  Reg offset = temp(bit(s) | bit(i) | bit(address));
  gen_.emit(loadWord(address, Address::imm(s, int32_t(offsetof(StringObject, value)))));
  gen_.emit(loadWord(offset, Address::imm(s, int32_t(offsetof(StringObject, offset)))));
  gen_.dp(DpOp::ADD, address, address, Operand2::reg(i, Shift::LSL, 1));
  drop(2);
  Reg d = allocate(depth(), bit(address) | bit(offset));
  gen_.emit(loadStoreHalf(HalfOp::LDRH, d, Address::reg(address, offset)));
  pushRegister(d, vt::kChar, -int32_t(vt::kChar));
}

void Translation::newObject(uint16_t index) {
  Result<ResolvedClass> c = env_.classAt(index);
  if (!c) {
    linkError(c.error());
    pushRegister(r0, vt::kReference, 0);
    return;
  }
  classInitialization(c->initializer);
  pushLiteral(c->record);
  callEntry(RuntimeEntry::NewObject, 1, 'L');
  top().check = 0;
}

void Translation::newArray(uint8_t opcode, uint16_t index, uint8_t dimensions) {
  if (opcode == op::newarray) {
    const StackEntry& length = top();
    int32_t known = length.loc == Location::Constant ? int32_t(length.value) : 0;
    pushLiteral(env_.primitiveArray(uint8_t(index >> 8)));
    callEntry(RuntimeEntry::NewArray, 2, 'L');
    top().check = known >= 1 ? known : 0;
    return;
  }
  if (opcode == op::anewarray) {
    const StackEntry& length = top();
    int32_t known = length.loc == Location::Constant ? int32_t(length.value) : 0;
    Result<Target> c = env_.arrayOf(index);
    if (!c) {
      drop(1);
      linkError(c.error());
      return pushRegister(r0, vt::kReference, 0);
    }
    const std::string_view element = cls_.pool.className(index);
    pushLiteral(*c);
    callEntry(RuntimeEntry::NewArray, 2, 'L');
    top().check = known >= 1 ? known : 0;
    top().takesStrings = element == "java.lang.String" || element == "java.lang.Object";
    return;
  }
  Result<std::vector<Target>> levels = env_.arrayLevels(index, dimensions);
  if (!levels || levels->size() != dimensions || dimensions == 0) {
    drop(dimensions);
    linkError(levels ? Error{ErrorKind::NoClassDefFoundError,
                             "class not found: " + std::string(cls_.pool.className(index))}
                     : levels.error());
    return pushRegister(r0, vt::kReference, 0);
  }
  pushLiteral((*levels)[dimensions - 1]);
  callEntry(RuntimeEntry::NewArray, 2, 'L');
  for (uint32_t level = dimensions - 1; level >= 1; --level) {
    pushLiteral((*levels)[level - 1]);
    callEntry(RuntimeEntry::NewArrayOfArrays, 3, 'L');
  }
  top().check = 0;
}

void Translation::typeCheck(uint8_t opcode, uint16_t index) {
  Result<ResolvedClass> c = env_.classAt(index);
  if (!c) {
    linkError(c.error());
    if (opcode == op::instanceof) {
      drop(1);
      pushRegister(r0, vt::kInt, -vt::kInt);
    }
    return;
  }
  int32_t check = top().check;
  pushLiteral(c->record);
  if (opcode == op::checkcast) {
    callEntry(RuntimeEntry::CheckCast, 2, 'L');
    top().check = check < 0 ? -vt::kReference : check;
  } else {
    callEntry(RuntimeEntry::IsInstance, 2, 'I');
  }
}

}  // namespace brevanic::compiler::translate
