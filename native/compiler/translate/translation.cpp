// The translation loop: per-method set-up, the stack-map frames, locals, constants,
// branches, returns and the exception table.
#include "compiler/translate/translation.h"

#include <algorithm>
#include <bit>
#include <cstddef>

#include "compiler/codegen/code_address.h"
#include "compiler/codegen/compile_errors.h"
#include "compiler/translate/instruction_reading.h"
#include "compiler/translate/null_facts.h"
#include "compiler/translate/short_loops.h"
#include "compiler/verify/bytecode.h"
#include "compiler/verify/verifier.h"
#include "kernel/strings/modified_utf8.h"
#include "layout/object_layout.h"
#include "layout/string_layout.h"

namespace brevanic::compiler::translate {

using namespace codegen;  // registers, encoders
namespace op = verify::op;
using classfile::ItemTag;

namespace {

bool isReferenceItem(ItemTag tag) {
  return tag == ItemTag::Object || tag == ItemTag::Null || tag == ItemTag::UninitializedThis ||
         tag == ItemTag::Uninitialized;
}

template <class T>
T need(Result<T> result) {
  if (!result) throw Failure(result.error());
  return std::move(*result);
}

}  // namespace

CallShape callShape(std::string_view descriptor) {
  CallShape shape;
  size_t i = 1;
  while (i < descriptor.size() && descriptor[i] != ')') {
    char c = descriptor[i];
    shape.argWords += isWide(c) ? 2 : 1;
    while (descriptor[i] == '[') ++i;
    if (descriptor[i] == 'L') i = descriptor.find(';', i);
    ++i;
  }
  if (i + 1 < descriptor.size()) {
    char r = descriptor[i + 1];
    shape.result = r == '[' ? 'L' : r;
  }
  return shape;
}

uint8_t typeOfLetter(char letter) {
  switch (letter) {
    case 'L': case '[': return vt::kReference;
    case 'F': return vt::kFloat;
    default: return vt::kInt;
  }
}

Translation::Translation(MethodCompiler& owner, const classfile::ClassFile& cls,
                         const classfile::Method& method, uint32_t verifierFlags, Environment& env,
                         const InstructionMap& map, Attempt attempt, bool loopRegisters)
    : owner_(owner), gen_(owner.gen_), cls_(cls), method_(method), code_(method.code), map_(map),
      verifierFlags_(verifierFlags), env_(env), attempt_(attempt), useLoopRegisters_(loopRegisters) {}

namespace {

// Bytecode length up to which a method is tried with stack homes in registers alone.
constexpr size_t kStackInRegistersCode = 64;
// The bytecode bytes of a guarded loop given a third copy, without its poll, for few turns.
constexpr uint32_t kShortCopyCode = 64;

}  // namespace

CompiledMethod Translation::run() {
  CompiledMethod out;
  signature_ = callShape(method_.descriptor);
  shape_.isStatic = method_.isStatic();
  shape_.isSynchronized = method_.flags & classfile::acc::kSynchronized;
  // A method whose every invoke is expanded in place makes no call: no stack check, no entry
  // poll.
  shape_.makesCalls = (verifierFlags_ & verify::kMakesCalls) && !invokesAllInPlace();
  shape_.pollsOnEntry = shape_.makesCalls && owner_.pollOnEntry_;
  shape_.hasExceptionTable = !method_.handlers.empty();
  shape_.isStaticInitializer = method_.isStaticInit();
  switch (signature_.result) {
    case 'V': shape_.result = ResultKind::None; break;
    case 'J': case 'D': shape_.result = ResultKind::Long; break;
    case 'L': shape_.result = ResultKind::Reference; break;
    default: shape_.result = ResultKind::Word; break;
  }
  shape_.argWords = uint16_t(signature_.argWords + (shape_.isStatic ? 0 : 1));
  shape_.maxStack = method_.maxStack;
  prescan();
  shape_.frameless = attempt_ == Attempt::Frameless && !shape_.isSynchronized &&
                     !shape_.hasExceptionTable && !shape_.isStaticInitializer && shape_.argWords <= 4 &&
                     shape_.maxLocals == shape_.argWords && method_.stackMap.empty();
  // Its arguments stay where they arrive, and lr holds the way back.
  if (shape_.frameless) reservedScratch_ = uint16_t(((1u << shape_.argWords) - 1) | bit(lr));
  shape_.codeSizeEstimate = uint32_t(10 * code_.size() + 64 + 12 * shape_.maxLocals);

  labels_.assign(code_.size() + 1, Label{});
  pcAddress_.assign(code_.size() + 1, 0);
  stepAddress_.assign(code_.size() + 1, 0);
  for (const classfile::StackMapFrame& f : method_.stackMap) frames_.push_back(&f);
  std::stable_sort(frames_.begin(), frames_.end(),
                   [](auto* a, auto* b) { return a->offset < b->offset; });
  std::vector<bool> frameAt(code_.size() + 1, false);
  for (const classfile::StackMapFrame* f : frames_) {
    if (f->offset < frameAt.size()) frameAt[f->offset] = true;
  }
  nonNullOnEntry_ = nonNullOnEntry(code_, frameAt, method_.handlers, map_);
  static const std::vector<uint32_t> kNoStores;
  auto storesOf = [this](uint32_t local) -> const std::vector<uint32_t>& {
    return local < localStores_.size() ? localStores_[local] : kNoStores;
  };
  countedLoops_ = countedLoops(code_, handlerAt_, map_, storesOf);
  // Local 0 of an instance method that nothing stores is this, never null.
  auto nonNull = [this](uint32_t local, uint32_t pc) {
    if (local == 0 && !shape_.isStatic && (localStores_.empty() || localStores_[0].empty())) return true;
    return local < 64 && (nonNullOnEntry_[pc] >> local & 1) != 0;
  };
  guardedLoops_ = guardedLoops(code_, handlerAt_, map_, storesOf,
                               [this](uint32_t pc) { return stringUse(pc); }, nonNull);
  // A table indexed by a constant's characters is guarded by the greatest of them, known
  // when the class holds the constant's text (ldc).
  for (GuardedLoop& loop : guardedLoops_) {
    std::erase_if(loop.characterIndexed, [&](GuardedLoop::CharacterIndexed& c) {
      std::optional<std::u16string> text = constantText(c.constant);
      if (!text) return true;
      int32_t greatest = -1;
      for (char16_t ch : *text) greatest = std::max<int32_t>(greatest, ch);
      c.limit = greatest + 1;
      return false;
    });
  }
  unpolledBranches_ = shortLoops(code_, handlerAt_, map_, storesOf);
  localReference_.assign(shape_.maxLocals, 0);
  uint32_t local = 0;
  if (!shape_.isStatic) localReference_[local++] = 1;
  std::string_view d = method_.descriptor;
  for (size_t i = 1; i < d.size() && d[i] != ')'; ++i, ++local) {
    char c = d[i];
    if (c == 'L' || c == '[') {
      localReference_[local] = 1;
      while (d[i] == '[') ++i;
      if (d[i] == 'L') i = d.find(';', i);
    } else if (isWide(c)) {
      ++local;
    }
  }

  try {
    if (shape_.isSynchronized && shape_.isStatic) shape_.classRecord = env_.selfClass();
    if (shape_.isStaticInitializer) shape_.classRecord = env_.selfClass();
    frame_ = out.frame = FrameLayout::compute(shape_);
    // Small methods only: their push and pop weigh most against their body, and a larger
    // method is more likely to need a home in memory after all, leaving its first try's
    // code unused.
    if (attempt_ != Attempt::Full && !shape_.frameless && code_.size() <= kStackInRegistersCode &&
        frame_.stackInMemory > 0 &&
        frame_.frameWords == frame_.stackInMemory && frame_.pushedArguments == 0 &&
        shape_.argWords <= 4) {
      shape_.stackInRegistersOnly = true;
      frame_ = out.frame = FrameLayout::compute(shape_);
    }
    if (useLoopRegisters_ && !shape_.frameless) {
      loopRegisters_ = loopRegisters(
          code_, handlerAt_, map_, storesOf,
          [this](uint32_t local) { return local < shape_.maxLocals && !frame_.local(local).inRegister; },
          [this](uint32_t pc, uint32_t local) { return arrayInFrame(pc, local) && !readOnlyAtCharacters(pc, local); },
          [this](uint32_t pc, uint32_t local) {
            // Only an int table's reads take the address (`LDR t, [e, c, LSL #2]`).
            const bool ints = std::all_of(guardedLoops_.begin(), guardedLoops_.end(), [&](const GuardedLoop& l) {
              return l.body != pc || std::all_of(l.characterIndexed.begin(), l.characterIndexed.end(),
                                                 [&](const GuardedLoop::CharacterIndexed& c) {
                                                   return c.array != local || code_[c.at] == op::iaload;
                                                 });
            });
            return ints && arrayInFrame(pc, local) && readOnlyAtCharacters(pc, local);
          },
          [this](uint32_t pc) { return stringUse(pc); }, kLoopRegisterCount);
    }
    MethodCode entry = gen_.beginMethod(shape_, &owner_);
    out.entry = entry.entry;
    out.body = entry.body;
    if (shape_.isStaticInitializer) {
      for (const StaticConstant& c : env_.staticConstants()) {
        Reg base = temp();
        gen_.loadLiteral(base, LiteralKind::DataAddress, c.address);
        StackEntry low, high;
        low.value = c.low;
        high.value = c.high;
        storeTo(base, 0, c.type, &low);
        if (isWide(c.type)) storeTo(base, 4, 'I', &high);
      }
    }
    for (pc_ = 0; pc_ < code_.size(); pc_ = next_) translateStep();
    if (activeLoop_) leaveLoopRegisters();  // a loop that never ends
    pcAddress_[code_.size()] = gen_.position();
    if (placedLoops_ == nullptr) {
      std::vector<LoopSpan> loops = loopSpans();
      if (std::any_of(loops.begin(), loops.end(), [](const LoopSpan& loop) {
            return loop.acrossPages && loop.bytes <= codegen::kPageSize / 2;
          })) {
        gen_.rewindMethod();
        throw LoopsAcrossPages{std::move(loops)};
      }
    }
    for (const Label& label : labels_) {
      if (!label.bound() && label.head != 0) throw CodeGenerationError("branch to an offset without a frame");
    }
    gen_.bind(returnLabel_);
    gen_.keepStackHomes(stackHomesUsed_);
    gen_.endMethod(shape_.makesCalls && exitPollCalls_ >= 2);
    frame_ = out.frame = gen_.frame();
    for (auto [start, end] : gen_.codeRanges()) out.codeBytes += end - start;
    writeExceptionTable(out);
  } catch (const codegen::FrameNeeded&) {
    gen_.abandonMethod();
    throw;
  } catch (const LoopRegistersRefused&) {
    gen_.abandonMethod();
    throw;
  } catch (const compiler::CompileStopped&) {
    gen_.abandonMethod();
    throw;
  } catch (const Failure& failure) {
    if (failure.error().kind == ErrorKind::OutOfMemory) throw;
    abandon(out, failure.error());
  } catch (const CodeGenerationError& fault) {
    // A method the generator cannot compile fails alone, as one with an unresolvable
    // reference would.
    abandon(out, Error{ErrorKind::Error, std::string("cannot compile: ") + fault.what()});
  }
  return out;
}

void Translation::abandon(CompiledMethod& out, const Error& error) {
  gen_.abandonMethod();
  out.failure = error;
  out.entry = out.body = gen_.trapEntry(error.kind == ErrorKind::NoClassDefFoundError
                                            ? RuntimeEntry::NoClassDefTrap
                                            : RuntimeEntry::ErrorTrap);
  out.codeBytes = 0;
  out.exceptionTable = 0;
}

// Sizes the outgoing words for the widest call and the frame's locals for the highest local
// the code touches: a local no instruction loads or stores has no value and needs no home,
// so a method that declares far more locals than it uses (max_locals 65535) gets the frame
// of what it uses.
void Translation::prescan() {
  uint32_t words = 4;  // the widest runtime call (long and double operations)
  uint32_t usedLocals = shape_.argWords;
  std::vector<std::pair<uint32_t, uint32_t>> stores, uses;  // (local word, offset)
  backEdgeFrom_.assign(code_.size() + 1, 0);
  branchedTo_.assign(code_.size() + 1, 0);
  handlerAt_.assign(code_.size() + 1, false);
  edgeSets_.assign(code_.size() + 1, std::nullopt);
  for (const classfile::ExceptionHandler& h : method_.handlers) {
    if (h.handlerPc < handlerAt_.size()) handlerAt_[h.handlerPc] = true;
  }
  for (size_t position = 0; position < map_.pcs.size(); ++position) {
    const uint32_t pc = map_.pcs[position];
    const bool wide = code_[pc] == op::wide;
    const uint8_t opcode = verify::u1At(code_, wide ? pc + 1 : pc);
    const uint32_t index = wide ? verify::u2At(code_, pc + 2) : verify::u1At(code_, pc + 1);
    // Per kind, in opcode order: int, long, float, double, reference.
    auto slots = [](uint32_t kind) { return kind == 1 || kind == 3 ? 2u : 1u; };
    auto used = [&](uint32_t local, uint32_t words) {
      for (uint32_t w = 0; w < words; ++w) uses.emplace_back(local + w, pc);
    };
    auto stored = [&](uint32_t local, uint32_t words) {
      used(local, words);
      for (uint32_t w = 0; w < words; ++w) stores.emplace_back(local + w, pc);
    };
    if (opcode >= op::iload && opcode <= op::aload) {
      usedLocals = std::max(usedLocals, index + slots(opcode - op::iload));
      used(index, slots(opcode - op::iload));
    } else if (opcode >= op::istore && opcode <= op::astore) {
      usedLocals = std::max(usedLocals, index + slots(opcode - op::istore));
      stored(index, slots(opcode - op::istore));
    } else if (opcode >= op::iload_0 && opcode <= op::aload_3) {
      const uint32_t n = opcode - op::iload_0;
      usedLocals = std::max(usedLocals, n % 4 + slots(n / 4));
      used(n % 4, slots(n / 4));
    } else if (opcode >= op::istore_0 && opcode <= op::astore_3) {
      const uint32_t n = opcode - op::istore_0;
      usedLocals = std::max(usedLocals, n % 4 + slots(n / 4));
      stored(n % 4, slots(n / 4));
    } else if (opcode == op::iinc || opcode == op::ret) {
      usedLocals = std::max(usedLocals, index + 1);
      stored(index, 1);
    }
    for (auto [source, target] : map_.edgesOf(position)) {
      if (target >= branchedTo_.size()) continue;
      branchedTo_[target] = uint8_t(std::min(branchedTo_[target] + 1, 2));
      if (target <= pc) backEdgeFrom_[target] = std::max(backEdgeFrom_[target], pc);
    }
    if (opcode >= op::invokevirtual && opcode <= op::invokeinterface) {
      const classfile::MemberRef* ref = cls_.pool.memberRef(verify::u2At(code_, pc + 1));
      if (ref) {
        uint32_t args = callShape(ref->descriptor).argWords + (opcode == op::invokestatic ? 0 : 1);
        if (ref->className == "java.lang.Class" && ref->name == "newInstance") ++args;
        words = std::max(words, args);
      }
    }
  }
  localStores_.assign(usedLocals, {});
  for (auto [local, pc] : stores) {
    if (local < localStores_.size()) localStores_[local].push_back(pc);
  }
  thisNeverNull_ = !shape_.isStatic && !localStores_.empty() && localStores_[0].empty();
  preferLocals(uses);
  shape_.outgoingWords = uint16_t(words > 4 ? words - 4 : 0);
  shape_.maxLocals = uint16_t(std::min<uint32_t>(usedLocals, std::max<uint32_t>(
      method_.maxLocals, shape_.argWords)));
}

// A frame empties the check sets, except for locals known non-null on every way in. Forward
// branches record their null-checked locals as they are translated; a backward branch is
// not translated yet when its target is, so a local is carried into a frame f only when it
// is stored nowhere in the stretch [f, s] that the loops through f can run in (s: the
// furthest source of a backward branch into the stretch, grown until no backward branch
// enters it from further on) and it was checked on every way into the stretch from outside:
// the fall-through into f and the forward branches from before f into the stretch. A
// handler in the stretch can be entered from anywhere: nothing is carried then.
std::vector<uint32_t> Translation::carriedNullChecks() const {
  const uint32_t f = pc_;
  std::vector<uint32_t> carried;
  if (handlerAt_[f]) return carried;
  bool known = false;
  if (reachable_) {
    for (uint32_t origin : nullCheckedSet_) {
      if (origin <= 0xFFFF) carried.push_back(origin);
    }
    known = true;
  }
  uint32_t end = std::max(f, backEdgeFrom_[f]);
  for (bool grown = true; grown;) {
    grown = false;
    for (uint32_t t = f + 1; t <= end; ++t) {
      if (backEdgeFrom_[t] > end) {
        end = backEdgeFrom_[t];
        grown = true;
      }
    }
  }
  for (uint32_t t = f; t <= end && t < edgeSets_.size(); ++t) {
    if (t > f && handlerAt_[t]) return {};
    if (!edgeSets_[t]) continue;
    if (!known) {
      carried = *edgeSets_[t];
      known = true;
      continue;
    }
    std::erase_if(carried, [&](uint32_t origin) {
      return std::find(edgeSets_[t]->begin(), edgeSets_[t]->end(), origin) == edgeSets_[t]->end();
    });
  }
  if (!known) return {};
  std::erase_if(carried, [&](uint32_t origin) {
    uint32_t local = origin - 1;
    if (local >= localStores_.size() || local >= localReference_.size() || !localReference_[local]) {
      return true;
    }
    return std::any_of(localStores_[local].begin(), localStores_[local].end(),
                       [&](uint32_t at) { return at >= f && at <= end; });
  });
  return carried;
}

void Translation::noteEdge(uint32_t target) {
  if (target <= pc_ || target >= edgeSets_.size()) return;
  std::vector<uint32_t> locals;
  for (uint32_t origin : nullCheckedSet_) {
    if (origin <= 0xFFFF) locals.push_back(origin);
  }
  std::optional<std::vector<uint32_t>>& set = edgeSets_[target];
  if (!set) {
    set = std::move(locals);
    return;
  }
  std::erase_if(*set, [&](uint32_t origin) {
    return std::find(locals.begin(), locals.end(), origin) == locals.end();
  });
}

// The non-argument locals used most, a use inside n loops counting 8^n (up to five loops
// deep; a loop is the stretch from a backward branch's target to its source), take the
// registers the frame layout has for locals.
void Translation::preferLocals(const std::vector<std::pair<uint32_t, uint32_t>>& uses) {
  std::vector<std::pair<uint32_t, uint32_t>> loops;  // (first, last offset)
  for (uint32_t t = 0; t < backEdgeFrom_.size(); ++t) {
    if (backEdgeFrom_[t] != 0) loops.emplace_back(t, backEdgeFrom_[t]);
  }
  std::vector<uint64_t> weight(localStores_.size(), 0);
  for (const auto& [local, at] : uses) {
    if (local < shape_.argWords || local >= weight.size()) continue;
    const uint32_t pc = at;
    uint32_t depth = uint32_t(std::count_if(loops.begin(), loops.end(), [&](auto& loop) {
      return loop.first <= pc && pc <= loop.second;
    }));
    weight[local] += uint64_t(1) << (3 * std::min<uint32_t>(depth, 5));
  }
  std::vector<uint32_t> order;
  for (uint32_t local = shape_.argWords; local < weight.size(); ++local) {
    if (weight[local] != 0) order.push_back(local);
  }
  std::stable_sort(order.begin(), order.end(),
                   [&](uint32_t a, uint32_t b) { return weight[a] > weight[b]; });
  shape_.preferredLocalCount = uint8_t(std::min<size_t>(order.size(), shape_.preferredLocals.size()));
  for (uint8_t k = 0; k < shape_.preferredLocalCount; ++k) {
    shape_.preferredLocals[k] = uint16_t(order[k] - shape_.argWords);
  }
}

bool Translation::frameWithin(uint32_t from, uint32_t to) const {
  auto it = std::upper_bound(frames_.begin(), frames_.end(), from,
                             [](uint32_t at, const classfile::StackMapFrame* f) { return at < f->offset; });
  return it != frames_.end() && (*it)->offset < to;
}

std::optional<std::string_view> Translation::classInFrame(uint32_t pc, uint32_t local) const {
  auto frame = std::lower_bound(frames_.begin(), frames_.end(), pc,
                                [](const classfile::StackMapFrame* f, uint32_t at) { return f->offset < at; });
  if (frame == frames_.end() || (*frame)->offset != pc) return std::nullopt;
  uint32_t slot = 0;
  for (const classfile::VerificationItem& item : (*frame)->locals) {
    if (slot == local) {
      if (item.tag != ItemTag::Object) return std::nullopt;
      return cls_.pool.className(item.data);
    }
    slot += item.tag == ItemTag::Long || item.tag == ItemTag::Double ? 2 : 1;
  }
  return std::nullopt;
}

bool Translation::arrayInFrame(uint32_t pc, uint32_t local) const {
  const auto name = classInFrame(pc, local);
  return name && name->starts_with('[');
}

bool Translation::bufferInFrame(uint32_t pc, uint32_t local) const {
  const auto name = classInFrame(pc, local);
  return name && *name == "java.lang.StringBuffer";
}

// The StringBuffers whose lock the guard of a loop with in-place buffer calls (inside a
// loop that keeps values in registers, where they are run in place) tests before its copy
// of few turns: in locals the loop reads and never stores, known non-null at the goto (at
// most two; the others keep the test in every turn).
std::vector<uint32_t> Translation::lockTestedBuffers(const GuardedLoop& loop) {
  std::vector<uint32_t> out;
  std::optional<size_t> from = map_.positionOf(loop.body);
  if (!from || activeLoop_ == nullptr) return out;
  bool inPlace = false;
  for (size_t p = *from; p < map_.pcs.size() && map_.pcs[p] < loop.end; ++p) {
    inPlace |= stringUse(map_.pcs[p]) == StringUse::BufferInPlace;
  }
  if (!inPlace) return out;
  for (size_t p = *from; p < map_.pcs.size() && map_.pcs[p] < loop.end && out.size() < 2; ++p) {
    std::optional<uint32_t> n = loadedLocal(code_, map_.pcs[p], op::aload);
    if (!n || std::find(out.begin(), out.end(), *n) != out.end()) continue;
    const std::vector<uint32_t>& stores = *n < localStores_.size() ? localStores_[*n] : std::vector<uint32_t>{};
    const bool stored = std::any_of(stores.begin(), stores.end(),
                                    [&](uint32_t at) { return at >= loop.body && at < loop.end; });
    if (!stored && nullChecked(*n + 1) && bufferInFrame(loop.body, *n)) out.push_back(*n);
  }
  return out;
}

void Translation::adoptFrameLocals(const classfile::StackMapFrame& frame) {
  std::fill(localReference_.begin(), localReference_.end(), 0);
  uint32_t local = 0;
  for (const classfile::VerificationItem& item : frame.locals) {
    if (local < localReference_.size() && isReferenceItem(item.tag)) localReference_[local] = 1;
    local += item.tag == ItemTag::Long || item.tag == ItemTag::Double ? 2 : 1;
  }
}

void Translation::enterFrame(const classfile::StackMapFrame& frame) {
  if (reachable_) shapeStack();
  if (const LoopRegisters* loop = loopEnteredAt(pc_)) enterLoopRegisters(*loop);
  adoptFrameLocals(frame);
  stack_.clear();
  auto add = [&](uint8_t type) {
    StackEntry e;
    size_t i = stack_.size();
    e.loc = i < 2 ? Location::Register : Location::Home;
    e.value = uint32_t(i);
    e.type = type;
    e.check = -int32_t(type);
    stack_.push_back(e);
  };
  for (const classfile::VerificationItem& item : frame.stack) {
    switch (item.tag) {
      case ItemTag::Integer: add(vt::kInt); break;
      case ItemTag::Float: add(vt::kFloat); break;
      case ItemTag::Long: add(vt::kLongLow); add(vt::kLongHigh); break;
      case ItemTag::Double: add(vt::kDoubleLow); add(vt::kDoubleHigh); break;
      case ItemTag::Top: add(vt::kInt); break;
      default: add(vt::kReference); break;
    }
  }
  nullCheckedSet_ = carriedNullChecks();
  for (uint32_t local = 0; local < 64 && local < localReference_.size(); ++local) {
    if (nonNullOnEntry_[pc_] >> local & 1 && localReference_[local]) addNullChecked(local + 1);
  }
  boundsCheckedSet_.clear();
  for (const CountedLoop& loop : countedLoops_) {
    if (pc_ >= loop.body && pc_ < loop.increment) addBoundsChecked(loop.array + 1, loop.index + 1);
  }
  // The guard found the arrays and Strings of a loop's unchecked copy non-null, and the loop
  // stores none.
  if (const GuardedLoop* loop = uncheckedCopy_; loop && pc_ >= loop->body && pc_ < loop->end) {
    for (const GuardedLoop::Access& access : loop->accesses) {
      if (access.kind != GuardedLoop::Kind::ConstantString) addNullChecked(access.array + 1);
    }
    for (uint32_t object : loop->nonNull) addNullChecked(object + 1);
    for (const GuardedLoop::Ranged& r : loop->ranged) addNullChecked(r.array + 1);
    for (const GuardedLoop::CharacterIndexed& c : loop->characterIndexed) addNullChecked(c.array + 1);
    if (loop->boundKind == GuardedLoop::Bound::StringLength) addNullChecked(uint32_t(loop->bound) + 1);
  }
  placeLoopHead();
  gen_.bind(labels_[pc_]);
  reachable_ = true;
}

void Translation::placeLoopHead() {
  if (placedLoops_ == nullptr) return;
  for (const LoopSpan& loop : *placedLoops_) {
    if (loop.head == pc_ && gen_.keepOnOnePage(loop.bytes, reachable_)) {
      ++owner_.stats_.loopsMovedToPage;
    }
  }
}

std::vector<Translation::LoopSpan> Translation::loopSpans() const {
  std::vector<LoopSpan> spans;
  for (uint32_t head = 0; head < code_.size(); ++head) {
    if (backEdgeFrom_[head] == 0) continue;
    const uint32_t last = backEdgeFrom_[head];
    uint32_t after = last + uint32_t(verify::instructionLength(code_, last));
    while (after < code_.size() && stepAddress_[after] == 0) ++after;
    const uint32_t start = pcAddress_[head];
    const uint32_t end = after < code_.size() ? stepAddress_[after] : pcAddress_[code_.size()];
    if (start == 0 || end <= start) continue;
    // With a margin for what the next attempt lays out otherwise (a literal pool, a branch to
    // a new room).
    spans.push_back({head, end - start + 16, start / codegen::kPageSize != (end - 4) / codegen::kPageSize});
  }
  return spans;
}

void Translation::translateStep() {
  stepAddress_[pc_] = gen_.position();
  if (activeLoop_ && pc_ > activeLoop_->last) leaveLoopRegisters();
  if (nextFrame_ < frames_.size() && frames_[nextFrame_]->offset == pc_) {
    // Every way into a select's join comes from the select, which left the stack as it is
    // and changed no local: the check sets hold on.
    if (pc_ == joinWithoutShape_) {
      adoptFrameLocals(*frames_[nextFrame_]);
    } else {
      enterFrame(*frames_[nextFrame_]);
    }
    while (nextFrame_ < frames_.size() && frames_[nextFrame_]->offset == pc_) ++nextFrame_;
  }
  joinWithoutShape_ = UINT32_MAX;
  for (auto it = loopExits_.begin(); it != loopExits_.end();) {
    if (it->first != pc_) {
      ++it;
      continue;
    }
    gen_.bind(it->second);
    it = loopExits_.erase(it);
  }
  if (owner_.stop_ != nullptr && owner_.stop_->load(std::memory_order_relaxed)) throw compiler::CompileStopped();
  pcAddress_[pc_] = gen_.position();
  next_ = pc_ + uint32_t(verify::instructionLength(code_, pc_));
  // A handler that code at or behind it throws to is a way back, as a backward branch is.
  if (handlerAt_[pc_] && std::any_of(method_.handlers.begin(), method_.handlers.end(), [&](const auto& h) {
        return h.handlerPc == pc_ && h.handlerPc < h.endPc;
      })) {
    backEdgePoll();
  }
  translateInstruction();
}

// Every invoke of the method compiles to code that calls no method: Object's constructor,
// String's length and character reads and its character search (a runtime leaf, as an
// allocation's entry is), StringBuffer's length. The expansions with a call under a condition
// (a full buffer, a lock held) do not count.
bool Translation::invokesAllInPlace() {
  for (uint32_t pc : map_.pcs) {
    const uint8_t opcode = code_[pc];
    if (opcode < op::invokevirtual || opcode > op::invokeinterface) continue;
    Result<ResolvedMethod> m = env_.method(verify::u2At(code_, pc + 1), opcode);
    if (!m) return false;
    switch (m->inlined) {
      case Inline::ObjectInit:
      case Inline::StringLength:
      case Inline::StringCharAt:
      case Inline::StringIndexOfChar:
      case Inline::BufferLength:
        break;
      default:
        return false;
    }
  }
  return true;
}

StringUse Translation::stringUse(uint32_t pc) {
  const uint8_t opcode = code_[pc];
  if (opcode == op::invokevirtual || opcode == op::invokespecial) {
    Result<ResolvedMethod> m = env_.method(verify::u2At(code_, pc + 1), opcode);
    if (m && m->inlined == Inline::StringCharAt) return StringUse::CharacterRead;
    if (m && m->inlined == Inline::StringLength) return StringUse::Length;
    if (m && (m->inlined == Inline::BufferCharAt || m->inlined == Inline::BufferAppendChar)) {
      return StringUse::BufferInPlace;
    }
    return StringUse::None;
  }
  return constantString(pc) ? StringUse::Constant : StringUse::None;
}

std::optional<Target> Translation::constantString(uint32_t pc) {
  const uint8_t opcode = code_[pc];
  if (opcode == op::ldc || opcode == op::ldc_w) {
    uint16_t index = opcode == op::ldc ? verify::u1At(code_, pc + 1) : verify::u2At(code_, pc + 1);
    if (cls_.pool.tag(index) == classfile::CpTag::String) return env_.string(index);
  }
  if (opcode == op::getstatic) {
    Result<ResolvedField> f = env_.field(verify::u2At(code_, pc + 1), opcode);
    if (f && f->constant && f->type == 'L') return f->literal;
  }
  return std::nullopt;
}

std::optional<std::u16string> Translation::constantText(uint32_t pc) const {
  const uint8_t opcode = code_[pc];
  if (opcode != op::ldc && opcode != op::ldc_w) return std::nullopt;
  const uint16_t index = opcode == op::ldc ? verify::u1At(code_, pc + 1) : verify::u2At(code_, pc + 1);
  std::u16string chars;
  if (cls_.pool.tag(index) != classfile::CpTag::String ||
      !kernel::decodeWellFormedModifiedUtf8(cls_.pool.string(index), &chars)) {
    return std::nullopt;
  }
  return chars;
}

bool Translation::readOnlyAtCharacters(uint32_t body, uint32_t local) const {
  for (const GuardedLoop& loop : guardedLoops_) {
    if (loop.body != body) continue;
    const auto reads = std::count_if(loop.characterIndexed.begin(), loop.characterIndexed.end(),
                                     [&](const GuardedLoop::CharacterIndexed& c) { return c.array == local; });
    if (reads == 0) return false;
    std::optional<size_t> from = map_.positionOf(loop.body);
    if (!from) return false;
    long loads = 0;
    for (size_t p = *from; p < map_.pcs.size() && map_.pcs[p] < loop.end; ++p) {
      if (loadedLocal(code_, map_.pcs[p], op::aload) == local) ++loads;
    }
    return loads == reads;
  }
  return false;
}

const GuardedLoop* Translation::guardedLoopAt(uint32_t pc) const {
  auto loop = std::find_if(guardedLoops_.begin(), guardedLoops_.end(),
                           [&](const GuardedLoop& l) { return l.jump == pc; });
  if (loop == guardedLoops_.end() || loop->end >= code_.size()) return nullptr;
  // A range that starts or ends inside would cover one copy and not the other.
  auto inside = [&](uint32_t at) { return at > loop->jump && at < loop->end; };
  for (const classfile::ExceptionHandler& h : method_.handlers) {
    if (inside(h.startPc) || inside(h.endPc)) return nullptr;
  }
  return &*loop;
}

// The guard reads i, the bound and the arrays where the goto stands; each condition that
// fails goes to the loop as written, which checks every access and so traps where the
// program would. Copy and loop both start at their test.
void Translation::versionLoop(const GuardedLoop& loop) {
  noteEdge(loop.test);
  // Each copy branches among labels of its own; the loop's own are unused so far (nothing
  // enters the loop but this goto) and are put back for the loop as written.
  const std::vector<Label> own(labels_.begin() + loop.body, labels_.begin() + loop.end);
  std::vector<std::optional<std::vector<uint32_t>>> edges(edgeSets_.begin() + loop.body,
                                                          edgeSets_.begin() + loop.end);
  const size_t frameAtBody = nextFrame_;
  // Each copy, and the loop as written, starts as the loop did at its goto: the edges and the
  // frame at the body, the given labels, entered at its test from entry (or from the code
  // before, which falls into the branch).
  // A copy given labels whose test a branch already waits for (the copy of few turns, which
  // the guard enters at its test) is not branched into.
  auto enterAtTest = [&](const std::vector<Label>& labels, Label* entry) {
    std::copy(labels.begin(), labels.end(), labels_.begin() + loop.body);
    std::copy(edges.begin(), edges.end(), edgeSets_.begin() + loop.body);
    nextFrame_ = frameAtBody;
    if (entry != nullptr) gen_.bind(*entry);
    if (labels_[loop.test].head == 0) {
      gen_.branch(Cond::AL, labels_[loop.test]);
      gen_.afterUnconditionalTransfer();
    }
    reachable_ = false;
  };
  const std::vector<Label> fresh(own.size());

  Label slow;
  auto local = [&](uint32_t n, uint8_t type, uint16_t exclude) {
    StackEntry e;
    e.loc = Location::Local;
    e.value = n;
    e.type = type;
    return regFor(e, exclude);
  };
  uint16_t held = 0;
  // Flags of comparing r with c.
  auto compare = [&](Reg r, int64_t c) {
    if (isImmediate(uint32_t(c))) return gen_.cmpImm(r, uint32_t(c));
    if (isImmediate(uint32_t(-c))) return gen_.dp(DpOp::CMN, 0, r, Operand2::imm(uint32_t(-c)), true);
    Reg t = temp(held | bit(r));
    gen_.loadConstant(t, uint32_t(c));
    gen_.dp(DpOp::CMP, 0, r, Operand2::reg(t), true);
  };
  auto encodable = [](int64_t c) { return isImmediate(uint32_t(c)) || isImmediate(uint32_t(-c)); };
  // The length of an access's array or the count of its String (null: the loop as written).
  auto lengthOf = [&](GuardedLoop::Kind kind, uint32_t object) {
    Reg r;
    if (kind == GuardedLoop::Kind::ConstantString) {
      r = temp(held);
      gen_.loadLiteral(r, LiteralKind::Reference, *constantString(object));
    } else {
      r = local(object, vt::kReference, held);
      gen_.cmpImm(r, 0);
      gen_.branch(Cond::EQ, slow);
    }
    Reg length = temp(held | bit(r));
    const size_t at = kind == GuardedLoop::Kind::Array ? kernel::kArrayLengthOffset : offsetof(kernel::StringObject, count);
    gen_.emit(loadWord(length, Address::imm(r, int32_t(at))));
    return length;
  };
  for (uint32_t object : loop.nonNull) {
    gen_.cmpImm(local(object, vt::kReference, 0), 0);
    gen_.branch(Cond::EQ, slow);
  }
  for (const GuardedLoop::Ranged& r : loop.ranged) {  // length < limit
    compare(lengthOf(GuardedLoop::Kind::Array, r.array), r.limit);
    gen_.branch(Cond::LT, slow);
  }
  for (const GuardedLoop::CharacterIndexed& c : loop.characterIndexed) {  // length <= greatest character
    compare(lengthOf(GuardedLoop::Kind::Array, c.array), c.limit);
    gen_.branch(Cond::LT, slow);
  }
  const bool boundInRegister = loop.boundKind != GuardedLoop::Bound::Constant;
  auto loadIndexAndBound = [&] {
    const Reg index = local(loop.index, vt::kInt, held);
    held |= bit(index);
    Reg bound = index;
    if (loop.boundKind == GuardedLoop::Bound::Local) bound = local(uint32_t(loop.bound), vt::kInt, held);
    if (loop.boundKind == GuardedLoop::Bound::StringLength) {
      bound = lengthOf(GuardedLoop::Kind::String, uint32_t(loop.bound));
    }
    held |= bit(bound);
    return std::pair(index, bound);
  };
  const auto [index, bound] = loadIndexAndBound();
  for (const GuardedLoop::Access& access : loop.accesses) {
    if (access.index != loop.index) continue;
    // A constant's count is known here: the bound is compared with it as an immediate.
    if (std::optional<std::u16string> text = access.kind == GuardedLoop::Kind::ConstantString
                                                 ? constantText(access.array)
                                                 : std::nullopt) {
      const int64_t count = int64_t(text->size());
      compare(index, -int64_t(access.low));  // s + low < 0
      gen_.branch(Cond::LT, slow);
      if (boundInRegister) {  // bound > count - high, or >= count - high + 1 when that is an immediate
        const int64_t most = count - access.high;
        const bool next = !encodable(most) && encodable(most + 1);
        compare(bound, next ? most + 1 : most);
        gen_.branch(next ? Cond::GE : Cond::GT, slow);
      } else if (int64_t(loop.bound) + access.high > count) {
        gen_.branch(Cond::AL, slow);
      }
      continue;
    }
    Reg length = lengthOf(access.kind, access.array);
    held |= bit(length);
    compare(index, -int64_t(access.low));  // s + low < 0
    gen_.branch(Cond::LT, slow);
    if (boundInRegister) {  // bound > length - high
      Reg limit = length;
      if (access.high != 0) {
        limit = temp(held);
        gen_.addConstant(limit, length, -access.high, temp(held | bit(limit)));
      }
      gen_.dp(DpOp::CMP, 0, bound, Operand2::reg(limit), true);
      gen_.branch(Cond::GT, slow);
    } else if (int64_t need = int64_t(loop.bound) + access.high; need > 0) {  // length < bound + high
      compare(length, need);
      gen_.branch(Cond::LT, slow);
    }
    held &= uint16_t(~bit(length));
  }
  // A stepped local v: t = bound - s turns (none, or a difference that overflows: the loop
  // as written), at most 2^30 / d so that e = v0 + dt is exact unless the sum overflows;
  // then per array v0 + low >= 0 and e - d + high < length.
  for (const GuardedLoop::Stepped& v : loop.stepped) {
    held = 0;
    const auto [start, limit] = loadIndexAndBound();
    Reg turns = temp(held);
    if (boundInRegister) {
      gen_.dp(DpOp::SUB, turns, limit, Operand2::reg(start), true);
    } else if (isImmediate(uint32_t(loop.bound))) {
      gen_.dp(DpOp::RSB, turns, start, Operand2::imm(uint32_t(loop.bound)), true);
    } else {
      gen_.loadConstant(turns, uint32_t(loop.bound));
      gen_.dp(DpOp::SUB, turns, turns, Operand2::reg(start), true);
    }
    gen_.branch(Cond::VS, slow);
    gen_.branch(Cond::LE, slow);
    held = bit(turns);
    compare(turns, int64_t((kernel::kArrayLengthBound - 1) / uint32_t(v.step)) + 1);
    gen_.branch(Cond::GT, slow);
    const Reg value = local(v.local, vt::kInt, held);
    held |= bit(value);
    Reg end = turns;
    if (std::has_single_bit(uint32_t(v.step))) {
      if (v.step > 1) gen_.dp(DpOp::MOV, end, 0, Operand2::reg(turns, Shift::LSL, std::countr_zero(uint32_t(v.step))));
    } else {
      end = temp(held);
      gen_.loadConstant(end, uint32_t(v.step));
      gen_.emit(mul(end, turns, end));
    }
    gen_.dp(DpOp::ADD, end, end, Operand2::reg(value), true);
    gen_.branch(Cond::VS, slow);
    held = bit(value) | bit(end);
    for (const GuardedLoop::Access& access : loop.accesses) {
      if (access.index != v.local) continue;
      Reg length = lengthOf(access.kind, access.array);
      held |= bit(length);
      compare(value, -int64_t(access.low));
      gen_.branch(Cond::LT, slow);
      gen_.addConstant(length, length, v.step - 1 - access.high, temp(held));
      gen_.dp(DpOp::CMP, 0, end, Operand2::reg(length), true);
      gen_.branch(Cond::GT, slow);
      held &= uint16_t(~bit(length));
    }
  }
  // A small loop whose step runs on every turn and cannot carry i past 2^31 - 1 makes at
  // most bound - s turns (GuardedLoop::fewTurnsCounted): with at most kUnpolledTurns of them
  // it runs a second copy without the back edge's poll, as a short loop does (a difference
  // below 0 makes no turn; compared unsigned, one that wraps, below 0 or beyond 2^31, is not
  // small unless no turn is made). A short loop polls in no copy.
  const bool shortCopy = loop.fewTurnsCounted && loop.end - loop.body <= kShortCopyCode &&
                         std::none_of(unpolledBranches_.begin(), unpolledBranches_.end(),
                                      [&](uint32_t at) { return at >= loop.test && at < loop.end; });
  // The copy of few turns has labels of its own, its test's waited for by the guard.
  std::vector<Label> few = fresh;
  const std::vector<uint32_t> lockTested = shortCopy ? lockTestedBuffers(loop) : std::vector<uint32_t>{};
  if (shortCopy) {
    held = 0;
    const auto [start, limit] = loadIndexAndBound();
    const Reg turns = temp(held);
    if (boundInRegister) {
      gen_.dp(DpOp::SUB, turns, limit, Operand2::reg(start));
    } else if (isImmediate(uint32_t(loop.bound))) {
      gen_.dp(DpOp::RSB, turns, start, Operand2::imm(uint32_t(loop.bound)));
    } else {
      gen_.loadConstant(turns, uint32_t(loop.bound));
      gen_.dp(DpOp::SUB, turns, turns, Operand2::reg(start));
    }
    gen_.cmpImm(turns, uint32_t(kUnpolledTurns));
    // The buffers whose lock the copy of few turns leaves untested: each lock free (LDR and
    // CMP under LS, then under EQ), else the copy that polls, which tests it every turn.
    Cond due = Cond::LS;
    for (uint32_t buffer : lockTested) {
      const Reg b = local(buffer, vt::kReference, held);
      const Reg t = temp(held | bit(b));
      gen_.emit(loadWord(t, Address::imm(b, int32_t(offsetof(kernel::ObjectHeader, lock))), due));
      gen_.dp(DpOp::CMP, 0, t, Operand2::imm(0), true, due);
      due = Cond::EQ;
    }
    gen_.branch(due, few[loop.test - loop.body]);
  }

  // The copy that polls, the loop as written, then the copy of few turns, which falls into
  // the code after the loop: the way most loops of few turns take has no branch out. Each of
  // the others leaves by a branch to that code.
  auto translateCopy = [&](const std::vector<Label>& labels, Label* entry, const GuardedLoop* unchecked,
                           bool unpolled, bool last) {
    enterAtTest(labels, entry);
    uncheckedCopy_ = unchecked;
    unpolledCopy_ = unpolled;
    for (pc_ = loop.body; pc_ < loop.end; pc_ = next_) translateStep();
    unpolledCopy_ = false;
    uncheckedCopy_ = nullptr;
    for (uint32_t at = loop.body; at < loop.end; ++at) {
      if (!labels_[at].bound() && labels_[at].head != 0) throw CodeGenerationError("branch to an offset without a frame");
    }
    if (last) return;
    loopExits_.emplace_back(loop.end, Label{});
    gen_.branch(Cond::AL, loopExits_.back().second);
    gen_.afterUnconditionalTransfer();
  };
  translateCopy(fresh, nullptr, &loop, false, false);
  ++owner_.stats_.guardedLoops;
  if (!shortCopy) {
    enterAtTest(own, &slow);
    pc_ = loop.jump;
    next_ = loop.body;
    return;
  }
  writtenRare_.clear();
  recordRare_ = true;
  translateCopy(own, &slow, nullptr, false, false);
  recordRare_ = false;
  // The copy of few turns leaves the tested locks alone only if each in-place call of the
  // loop can go on in the loop as written in its rare case.
  std::optional<size_t> from = map_.positionOf(loop.body);
  size_t inPlace = 0;
  for (size_t p = from.value_or(map_.pcs.size()); p < map_.pcs.size() && map_.pcs[p] < loop.end; ++p) {
    if (stringUse(map_.pcs[p]) == StringUse::BufferInPlace) ++inPlace;
  }
  if (from && inPlace > 0 && writtenRare_.size() == inPlace) lockFreeBuffers_ = lockTested;
  // The code after the loop knows what every way out knows: what the loop as written left
  // (the copies know more, what the guard found).
  const std::vector<uint32_t> nullChecked = nullCheckedSet_;
  const std::vector<std::pair<uint32_t, uint32_t>> boundsChecked = boundsCheckedSet_;
  translateCopy(few, nullptr, &loop, true, true);
  lockFreeBuffers_.clear();
  writtenRare_.clear();
  nullCheckedSet_ = nullChecked;
  boundsCheckedSet_ = boundsChecked;
  pc_ = loop.jump;
  next_ = loop.end;
}

void Translation::translateInstruction() {
  uint32_t pc = pc_;
  uint8_t opcode = code_[pc];
  bool wide = opcode == op::wide;
  if (wide) opcode = code_[++pc];
  auto u1 = [&](uint32_t at) { return verify::u1At(code_, at); };
  auto u2 = [&](uint32_t at) { return verify::u2At(code_, at); };
  auto localIndex = [&] { return wide ? uint32_t(u2(pc + 1)) : uint32_t(u1(pc + 1)); };

  switch (opcode) {
    case op::nop: case op::jsr: case op::ret: case op::unused186: return;
    case op::aconst_null: {
      StackEntry e;
      e.type = vt::kReference;
      e.check = -vt::kReference;
      push(e);
      return;
    }
    case 2: case 3: case 4: case 5: case 6: case 7: case 8:
      return pushConstant(uint32_t(int32_t(opcode) - 3), vt::kInt);
    case op::lconst_0: case op::lconst_1:
      pushConstant(opcode - op::lconst_0, vt::kLongLow);
      return pushConstant(0, vt::kLongHigh);
    case 11: return pushConstant(0, vt::kFloat);
    case 12: return pushConstant(0x3F800000, vt::kFloat);
    case 13: return pushConstant(0x40000000, vt::kFloat);
    case op::dconst_0: case op::dconst_1:
      pushConstant(0, vt::kDoubleLow);
      return pushConstant(opcode == op::dconst_1 ? 0x3FF00000 : 0, vt::kDoubleHigh);
    case op::bipush: return pushConstant(uint32_t(int32_t(int8_t(u1(pc + 1)))), vt::kInt);
    case op::sipush: return pushConstant(uint32_t(int32_t(int16_t(u2(pc + 1)))), vt::kInt);
    case op::ldc: return ldc(u1(pc + 1), false);
    case op::ldc_w: return ldc(u2(pc + 1), false);
    case op::ldc2_w: return ldc(u2(pc + 1), true);
    case op::iload: return loadLocal(localIndex(), vt::kInt, false);
    case op::lload: return loadLocal(localIndex(), vt::kLongLow, true);
    case op::fload: return loadLocal(localIndex(), vt::kFloat, false);
    case op::dload: return loadLocal(localIndex(), vt::kDoubleLow, true);
    case op::aload: return loadLocal(localIndex(), vt::kReference, false);
    case op::istore: return storeLocal(localIndex(), vt::kInt, false);
    case op::lstore: return storeLocal(localIndex(), vt::kLongLow, true);
    case op::fstore: return storeLocal(localIndex(), vt::kFloat, false);
    case op::dstore: return storeLocal(localIndex(), vt::kDoubleLow, true);
    case op::astore: return storeLocal(localIndex(), vt::kReference, false);
    case op::pop: return drop(1);
    case op::pop2: return drop(2);
    case op::dup: return rearrange(1, {0, 0});
    case op::dup_x1: return rearrange(2, {1, 0, 1});
    case op::dup_x2: return rearrange(3, {2, 0, 1, 2});
    case op::dup2: return rearrange(2, {0, 1, 0, 1});
    case op::dup2_x1: return rearrange(3, {1, 2, 0, 1, 2});
    case op::dup2_x2: return rearrange(4, {2, 3, 0, 1, 2, 3});
    case op::swap: return rearrange(2, {1, 0});
    case op::iinc:
      return iinc(localIndex(), wide ? int32_t(int16_t(u2(pc + 3))) : int32_t(int8_t(u1(pc + 2))));
    case op::goto_:
    case op::goto_w: {
      uint32_t target = pc + uint32_t(opcode == op::goto_ ? int32_t(int16_t(u2(pc + 1)))
                                                          : verify::s4At(code_, pc + 1));
      if (target <= pc && stack_.empty()) {
        // The poll and the jump back in one: with no switch due, one load, a test and
        // the loop's own branch.
        noteEdge(target);
        polling_ = true;
        gen_.pollingBranch(labels_[target], 0);
        polling_ = false;
        ++owner_.stats_.polls;
        reachable_ = false;
        gen_.afterUnconditionalTransfer();
        return;
      }
      if (target <= pc) backEdgePoll();
      const LoopRegisters* entered = loopEnteredAt(pc);
      if (target > pc && stack_.empty() && uncheckedCopy_ == nullptr) {
        if (const GuardedLoop* loop = guardedLoopAt(pc)) {
          if (entered) enterLoopRegisters(*entered);
          return versionLoop(*loop);
        }
      }
      shapeStack();
      if (entered) enterLoopRegisters(*entered);
      if (target != next_) branch(Cond::AL, target);
      if (target == next_) noteEdge(target);
      reachable_ = false;
      gen_.afterUnconditionalTransfer();
      return;
    }
    case op::tableswitch: return tableSwitch(pc);
    case op::lookupswitch: return lookupSwitch(pc);
    case op::ireturn: case op::freturn: return returnValue('I');
    case op::areturn: return returnValue('L');
    case op::lreturn: case op::dreturn: return returnValue('J');
    case op::return_: return returnValue('V');
    case op::getstatic: case op::putstatic: case op::getfield: case op::putfield:
      return fieldAccess(opcode, u2(pc + 1));
    case op::invokevirtual: case op::invokespecial: case op::invokestatic:
    case op::invokeinterface:
      return invoke(opcode, u2(pc + 1));
    case op::new_: return newObject(u2(pc + 1));
    case op::newarray: case op::anewarray: return newArray(opcode, u2(pc + 1), 1);
    case op::multianewarray: return newArray(opcode, u2(pc + 1), u1(pc + 3));
    case op::arraylength: {
      nullCheck(depth() - 1);
      if (top().loc == Location::Local && top().value < kLengthLocals && loopRegister(top().value, true)) {
        StackEntry length;
        length.loc = Location::Local;
        length.value = kLengthLocals + top().value;
        drop(1);
        return push(length);
      }
      Reg a = use(depth() - 1);
      drop(1);
      Reg d = allocate(depth());
      gen_.emit(loadWord(d, Address::imm(a, int32_t(kernel::kArrayLengthOffset))));
      return pushRegister(d, vt::kInt, -vt::kInt);
    }
    case op::athrow:
      callOut(Target::runtime(RuntimeEntry::ThrowException), 1);
      stack_.clear();
      reachable_ = false;
      gen_.afterUnconditionalTransfer();
      return;
    case op::checkcast: case op::instanceof: return typeCheck(opcode, u2(pc + 1));
    case op::monitorenter: return callEntry(RuntimeEntry::MonitorEnter, 1, 'V');
    case op::monitorexit: return callEntry(RuntimeEntry::MonitorExit, 1, 'V');
    case op::ifnull: case op::ifnonnull:
      return compareBranch(opcode, pc + uint32_t(int32_t(int16_t(u2(pc + 1)))));
    default: break;
  }
  if (opcode >= op::iload_0 && opcode <= op::aload_3) {
    static constexpr uint8_t kTypes[5] = {vt::kInt, vt::kLongLow, vt::kFloat, vt::kDoubleLow,
                                          vt::kReference};
    uint32_t kind = (opcode - op::iload_0) / 4;
    return loadLocal((opcode - op::iload_0) % 4, kTypes[kind], kind == 1 || kind == 3);
  }
  if (opcode >= op::istore_0 && opcode <= op::astore_3) {
    static constexpr uint8_t kTypes[5] = {vt::kInt, vt::kLongLow, vt::kFloat, vt::kDoubleLow,
                                          vt::kReference};
    uint32_t kind = (opcode - op::istore_0) / 4;
    return storeLocal((opcode - op::istore_0) % 4, kTypes[kind], kind == 1 || kind == 3);
  }
  if (opcode >= op::iaload && opcode <= op::saload) return arrayAccess(opcode);
  if (opcode >= op::iastore && opcode <= op::sastore) return arrayAccess(opcode);
  if (opcode >= op::iadd && opcode <= op::lxor) {
    // Operations come in groups of int, long, float, double up to the negations, then in
    // pairs of int, long.
    bool isInt = opcode < op::ishl ? (opcode - op::iadd) % 4 == 0 : (opcode - op::ishl) % 2 == 0;
    if (isInt) {
      if (opcode == op::ineg) return intUnary(opcode);
      return intBinary(opcode);
    }
    switch (opcode) {
      case op::ladd: case op::lsub: case op::land: case op::lor: case op::lxor:
        return longBinary(opcode);
      case op::lneg: return longNegate();
      case op::ladd + 8: return longMultiply();  // lmul
      case op::lshl: case op::lshr: case op::lushr: return longShift(opcode);
      default: return runtimeArithmetic(opcode);
    }
  }
  if (opcode >= op::i2l && opcode <= op::i2s) return convert(opcode);
  if (opcode == op::lcmp) return longCompare();
  if (opcode >= op::lcmp && opcode <= op::dcmpg) return runtimeArithmetic(opcode);
  if (opcode >= op::ifeq && opcode <= op::if_acmpne) {
    return compareBranch(opcode, pc + uint32_t(int32_t(int16_t(u2(pc + 1)))));
  }
  // Opcodes above 200 and anything the verifier let through unchanged: nothing.
}

void Translation::loadLocal(uint32_t index, uint8_t type, bool wide) {
  StackEntry e;
  e.loc = Location::Local;
  e.value = index;
  e.type = type;
  e.check = -int32_t(type);
  e.origin = wide ? 0 : index + 1;
  push(e);
  if (wide) {
    e.value = index + 1;
    e.type = e.type == vt::kLongLow ? vt::kLongHigh : vt::kDoubleHigh;
    e.check = -int32_t(e.type);
    push(e);
  }
}

void Translation::storeLocal(uint32_t index, uint8_t type, bool wide) {
  uint32_t words = wide ? 2 : 1;
  size_t first = depth() - words;
  bool identity = true;
  for (uint32_t w = 0; w < words; ++w) {
    const StackEntry& e = stack_[first + w];
    identity &= e.loc == Location::Local && e.value == index + w;
  }
  if (!identity) {
    // The words stored are each read before their own word is written, the low one first:
    // of them only a high word that reads the local's low word must be moved away first.
    materializeLocal(index, words, first);
    if (words == 2 && stack_[first + 1].loc == Location::Local && stack_[first + 1].value == index) {
      Reg r = allocate(first + 1);
      loadInto(r, stack_[first + 1]);
      stack_[first + 1].loc = Location::Register;
      stack_[first + 1].value = r;
    }
  }
  if (!identity && !(words == 2 && computeLongInto(first, index))) {
    for (uint32_t w = 0; w < words; ++w) {
      const StackEntry& e = stack_[first + w];
      Home h = frame_.local(index + w);
      // A local kept in a loop register is stored there and in its frame word.
      if (std::optional<Reg> kept = loopRegister(index + w, false)) {
        if (!computeInto(first, *kept)) loadInto(*kept, e);
        storeHomeWord(*kept, h);
        continue;
      }
      // A value just computed into a scratch register nothing else holds is computed
      // straight into the local's register instead (a long's high word does not read the
      // low one's register, moved away above when it would).
      if (h.inRegister && computeInto(first + w, h.reg)) continue;
      if (h.inRegister) {
        loadInto(h.reg, e);
      } else {
        storeHomeWord(regFor(e, 0), h);
      }
    }
  }
  bool nonNull = stack_[first].check >= 0;
  drop(words);
  for (uint32_t w = 0; w < words; ++w) {
    localReference_[index + w] = type == vt::kReference;
    forgetLocal(index + w, type == vt::kReference, nonNull);
  }
}

void Translation::forgetLocal(uint32_t index, bool reference, bool knownNonNull) {
  uint32_t key = index + 1;
  auto ofLocal = [&](uint32_t origin) { return (origin & 0xFFFF) == key; };
  auto elementOf = [&](uint32_t origin) {
    return isElementOrigin(origin) && ((origin & 0xFF) == key || (origin >> 8 & 0xFF) == key);
  };
  for (StackEntry& e : stack_) {
    if (ofLocal(e.origin) || elementOf(e.origin)) e.origin = 0;
  }
  std::erase_if(boundsCheckedSet_, [&](auto& pair) {
    return ofLocal(pair.second) || elementOf(pair.first);
  });
  std::erase_if(nullCheckedSet_, elementOf);
  if (!reference) return;
  std::erase_if(nullCheckedSet_, ofLocal);
  std::erase_if(boundsCheckedSet_, [&](auto& pair) { return ofLocal(pair.first); });
  if (knownNonNull) addNullChecked(key);
}

void Translation::iinc(uint32_t index, int32_t delta) {
  materializeLocal(index, 1);
  Home h = frame_.local(index);
  if (std::optional<Reg> kept = loopRegister(index, false)) {
    gen_.addConstant(*kept, *kept, delta, temp());
    storeHomeWord(*kept, h);
  } else if (h.inRegister) {
    gen_.addConstant(h.reg, h.reg, delta, temp());
  } else {
    Reg t = temp();
    loadHomeWord(t, h);
    gen_.addConstant(t, t, delta, temp(bit(t)));
    storeHomeWord(t, h);
  }
  forgetLocal(index, false, false);
}

void Translation::rearrange(size_t count, std::initializer_list<int> pattern) {
  size_t base = depth() - count;
  for (size_t i = base; i < depth(); ++i) {
    if (stack_[i].loc == Location::Home) use(i);
    if (stack_[i].loc == Location::Home) {  // a home in a callee register
      Reg r = allocate(i);
      loadInto(r, stack_[i]);
      stack_[i].loc = Location::Register;
      stack_[i].value = r;
    }
  }
  std::vector<StackEntry> moved(stack_.begin() + base, stack_.end());
  drop(count);
  for (int k : pattern) stack_.push_back(moved[size_t(k)]);
}

void Translation::branch(Cond cond, uint32_t target) {
  noteEdge(target);
  gen_.branch(cond, labels_[target]);
}

namespace {
// The ARM conditions of the comparisons eq, ne, lt, ge, gt, le.
constexpr Cond kConditions[6] = {Cond::EQ, Cond::NE, Cond::LT, Cond::GE, Cond::GT, Cond::LE};
}  // namespace

Cond branchCondition(uint8_t opcode) { return kConditions[opcode - op::if_icmpeq]; }

void Translation::compareBranch(uint8_t opcode, uint32_t target) {
  const bool polls = target <= pc_ && !unpolledCopy_ &&
                     std::find(unpolledBranches_.begin(), unpolledBranches_.end(), pc_) == unpolledBranches_.end();
  if (polls && foldedPollBranch(opcode, target)) return;
  if (target > pc_ && select(opcode, target)) return;
  if (target > pc_ && rangeBranch(opcode, target)) return;
  if (polls) backEdgePoll();
  if (target <= pc_ && !polls) ++owner_.stats_.unpolledBackEdges;
  // A local compared with null is non-null on the way that found it so.
  uint32_t tested = 0;
  if ((opcode == op::ifnull || opcode == op::ifnonnull) && top().origin <= 0xFFFF) tested = top().origin;
  Cond cond = compareTop(opcode);
  shapeStack();
  if (tested != 0 && opcode == op::ifnonnull && !nullChecked(tested)) {
    addNullChecked(tested);
    branch(cond, target);
    std::erase(nullCheckedSet_, tested);
    return;
  }
  branch(cond, target);
  if (tested != 0 && opcode == op::ifnull) addNullChecked(tested);
}

bool Translation::computeLongInto(size_t first, uint32_t index) {
  const Home low = frame_.local(index), high = frame_.local(index + 1);
  if (!low.inRegister || !high.inRegister || loopRegister(index, false) || loopRegister(index + 1, false)) return false;
  const StackEntry& l = stack_[first];
  const StackEntry& h = stack_[first + 1];
  if (!l.inScratch() || !h.inScratch() || l.value == h.value) return false;
  for (size_t k = 0; k < stack_.size(); ++k) {
    if (k != first && k != first + 1 && stack_[k].inScratch() && (stack_[k].value == l.value || stack_[k].value == h.value)) {
      return false;
    }
  }
  return gen_.retargetLastTwo(Reg(l.value), low.reg, Reg(h.value), high.reg);
}

bool Translation::rangeBranch(uint8_t opcode, uint32_t target) {
  if (opcode != op::ifeq + 2 /* iflt */ || top().loc != Location::Local || top().type != vt::kInt) return false;
  const uint32_t load = next_;
  if (loadedLocal(code_, load, op::iload) != top().value) return false;
  const uint32_t push = load + uint32_t(verify::instructionLength(code_, load));
  std::optional<int32_t> limit = pushedIntConstant(code_, push);
  if (code_[push] == op::ldc || code_[push] == op::ldc_w) {
    const uint16_t index = code_[push] == op::ldc ? verify::u1At(code_, push + 1) : verify::u2At(code_, push + 1);
    if (cls_.pool.tag(index) == classfile::CpTag::Integer) limit = int32_t(cls_.pool.value(index));
  }
  if (!limit || *limit < 0) return false;
  const uint32_t test = push + uint32_t(verify::instructionLength(code_, push));
  const uint32_t after = test + 3;
  if (after > code_.size() || frameWithin(pc_, after)) return false;
  const uint32_t second = uint32_t(int32_t(test) + int16_t(verify::u2At(code_, test + 1)));
  // `x >= 0 && x < c`: both branches leave for target when x is out of range. `x < 0 || x >=
  // c` with a body: the first branch enters the body right after the second (or a goto
  // there to the same place, a loop's `continue`), which skips it when x is in range.
  auto entersBody = [&] {
    if (target == after) return true;
    return after + 3 <= code_.size() && code_[after] == op::goto_ && !frameWithin(pc_, after + 1) &&
           uint32_t(int32_t(after) + int16_t(verify::u2At(code_, after + 1))) == target;
  };
  Cond cond;
  if (code_[test] == op::if_icmpeq + 3 && second == target) {  // if_icmpge
    cond = Cond::CS;
  } else if (code_[test] == op::if_icmpeq + 2 && second > test && entersBody()) {  // if_icmplt
    cond = Cond::CC;
  } else {
    return false;
  }
  Reg x = use(depth() - 1);
  if (isImmediate(uint32_t(*limit))) {
    gen_.cmpImm(x, uint32_t(*limit));
  } else {
    Reg t = temp(bit(x));
    gen_.loadConstant(t, uint32_t(*limit));
    gen_.dp(DpOp::CMP, 0, x, Operand2::reg(t), true);
  }
  drop(1);
  shapeStack();
  noteEdge(target);
  branch(cond, second);
  pcAddress_[load] = pcAddress_[push] = pcAddress_[test] = pcAddress_[pc_];
  next_ = after;
  ++owner_.stats_.rangeTests;
  return true;
}

Cond Translation::compareTop(uint8_t opcode) {
  Cond cond;
  if (opcode <= op::ifle || opcode == op::ifnull || opcode == op::ifnonnull) {
    cond = opcode == op::ifnull ? Cond::EQ : opcode == op::ifnonnull ? Cond::NE
                                           : kConditions[opcode - op::ifeq];
    Reg x = use(depth() - 1);
    gen_.cmpImm(x, 0);
    drop(1);
  } else {
    cond = opcode >= op::if_acmpeq ? kConditions[opcode - op::if_acmpeq]
                                   : kConditions[opcode - op::if_icmpeq];
    const StackEntry& b = stack_[depth() - 1];
    Reg x = use(depth() - 2);
    if (b.loc == Location::Constant && isImmediate(b.value)) {
      gen_.cmpImm(x, b.value);
    } else if (b.loc == Location::Constant && isImmediate(0u - b.value)) {
      gen_.dp(DpOp::CMN, 0, x, Operand2::imm(0u - b.value), true);
    } else {
      Reg y = use(depth() - 1, bit(x));
      gen_.dp(DpOp::CMP, 0, x, Operand2::reg(y), true);
    }
    drop(2);
  }
  return cond;
}

bool Translation::foldedPollBranch(uint8_t opcode, uint32_t target) {
  // Integers only, with nothing else on the stack: the values compared stay in their
  // registers across the poll, which preserves all but lr, and no block-boundary move
  // comes between the comparison and the branch to disturb lr.
  bool single = opcode >= op::ifeq && opcode <= op::ifle;
  bool pair = opcode >= op::if_icmpeq && opcode <= op::if_icmple;
  if (!(single || pair) || depth() != (single ? 1u : 2u)) return false;
  Cond cond = kConditions[single ? opcode - op::ifeq : opcode - op::if_icmpeq];
  for (size_t i = 0; i < depth(); ++i) {
    if (stack_[i].inScratch() && stack_[i].value == lr) spillToHome(i, true);
  }
  Reg x = use(0, bit(lr));
  std::optional<uint32_t> immediate;
  std::optional<uint32_t> negated;
  Reg y = 0;
  if (single) {
    immediate = 0;
  } else if (const StackEntry& b = stack_[1]; b.loc == Location::Constant && isImmediate(b.value)) {
    immediate = b.value;
  } else if (b.loc == Location::Constant && isImmediate(0u - b.value)) {
    negated = 0u - b.value;
  } else {
    y = use(1, bit(x) | bit(lr));
  }
  Cond guard = gen_.pollGuard(cond);
  if (immediate) {
    gen_.cmpImm(x, *immediate, guard);
  } else if (negated) {
    gen_.dp(DpOp::CMN, 0, x, Operand2::imm(*negated), true, guard);
  } else {
    gen_.dp(DpOp::CMP, 0, x, Operand2::reg(y), true, guard);
  }
  drop(depth());
  branch(cond, target);
  polling_ = true;
  gen_.pollFallThrough(0);
  polling_ = false;
  ++owner_.stats_.polls;
  return true;
}

void Translation::returnValue(char letter) {
  if (letter != 'V') {
    uint32_t words = letter == 'J' ? 2 : 1;
    static constexpr Reg kPlain[2] = {r0, r1};
    static constexpr Reg kSynchronized[2] = {r5, r6};
    std::vector<StackEntry> values(stack_.end() - words, stack_.end());
    moveInto(values, std::span<const Reg>(shape_.isSynchronized ? kSynchronized : kPlain, words));
  }
  stack_.clear();
  reachable_ = false;
  // The last instruction falls through into the epilogue: nothing may be placed between.
  if (next_ < code_.size()) {
    gen_.branch(Cond::AL, returnLabel_);
    gen_.afterUnconditionalTransfer();
  }
}

void Translation::ldc(uint16_t index, bool wide) {
  const classfile::ConstantPool& pool = cls_.pool;
  switch (pool.tag(index)) {
    case classfile::CpTag::Integer: return pushConstant(pool.value(index), vt::kInt);
    case classfile::CpTag::Float: return pushConstant(pool.value(index), vt::kFloat);
    case classfile::CpTag::Long:
      pushConstant(pool.value(index + 1), vt::kLongLow);
      return pushConstant(pool.value(index), vt::kLongHigh);
    case classfile::CpTag::Double:
      pushConstant(pool.value(index + 1), vt::kDoubleLow);
      return pushConstant(pool.value(index), vt::kDoubleHigh);
    case classfile::CpTag::String:
      pushLiteral(env_.string(index));
      top().stringLiteral = true;
      return;
    default: break;
  }
  (void)wide;
  fail(ErrorKind::Error, "class format error in " + std::string(cls_.name));
}

void Translation::writeExceptionTable(CompiledMethod& out) {
  if (method_.handlers.empty()) return;
  struct Row {
    uint32_t start, end, handler;
    std::optional<Target> catchClass;
  };
  std::vector<Row> rows;
  for (const classfile::ExceptionHandler& h : method_.handlers) {
    uint32_t start = pcAddress_[h.startPc], end = pcAddress_[std::min<size_t>(h.endPc, code_.size())];
    std::optional<Target> catchClass;
    if (h.catchType != 0) catchClass = need(env_.classAt(h.catchType)).record;
    for (auto [roomStart, roomEnd] : gen_.codeRanges()) {
      uint32_t lo = std::max(start, roomStart), hi = std::min(end, roomEnd);
      if (lo < hi) rows.push_back({lo, hi, labels_[h.handlerPc].address, catchClass});
    }
  }
  CodeSink& sink = owner_.sink_;
  uint32_t table = sink.allocate(uint32_t(16 * rows.size() + 4));
  if (table == 0) throw CompilerOutOfMemoryError("exception table does not fit a block");
  uint32_t at = table;
  for (const Row& row : rows) {
    sink.writeCodeAddress(at, Target::code(row.start));
    sink.writeCodeAddress(at + 4, Target::code(row.end));
    sink.writeCodeAddress(at + 8, Target::code(row.handler));
    if (row.catchClass) {
      sink.writeReference(at + 12, *row.catchClass);
    } else {
      sink.writeWord(at + 12, 0);
    }
    at += 16;
  }
  sink.writeWord(at, 0);
  int32_t tag = shape_.isSynchronized ? 3 : 1;
  sink.writeCodeAddress(gen_.frameTagLocation(), Target{TargetKind::CodeAddress, table, tag});
  out.exceptionTable = table;
}

// ---- check sets ----

bool Translation::nullChecked(uint32_t origin) const {
  if (origin == 1 && thisNeverNull_) return true;
  return std::find(nullCheckedSet_.begin(), nullCheckedSet_.end(), origin) != nullCheckedSet_.end();
}

void Translation::addNullChecked(uint32_t origin) {
  if (origin != 0 && nullCheckedSet_.size() < 16 && !nullChecked(origin)) nullCheckedSet_.push_back(origin);
}

uint32_t Translation::elementOrigin(uint32_t array, uint32_t index) const {
  if (array == 0 || array > 0xFF || index == 0 || index > 0xFF) return 0;
  return kElementOrigins | index << 8 | array;
}

bool Translation::boundsChecked(uint32_t array, uint32_t index) const {
  // In a guarded loop's unchecked copy, before the step of the index: a[i + k] of the
  // accesses guarded.
  if (const GuardedLoop* loop = uncheckedCopy_; loop && pc_ >= loop->body) {
    int32_t k = int16_t(index >> 16);
    for (const GuardedLoop::Access& a : loop->accesses) {
      if (a.kind == GuardedLoop::Kind::Array && array == a.array + 1 && (index & 0xFFFF) == a.index + 1 && a.index < 0xFFFF && k >= a.low &&
          k <= a.high && pc_ < loop->incrementOf(a.index)) {
        return true;
      }
    }
    // a[v] behind the range test of v that the guard's length of a answers for.
    for (const GuardedLoop::Ranged& r : loop->ranged) {
      if (array == r.array + 1 && index == r.index + 1 && pc_ >= r.from && pc_ < r.to) return true;
    }
    // a[c] of a constant's character c read just before, below the length the guard tested.
    for (const GuardedLoop::CharacterIndexed& c : loop->characterIndexed) {
      if (array == c.array + 1 && pc_ == c.at) return true;
    }
  }
  return array != 0 && index != 0 &&
         std::find(boundsCheckedSet_.begin(), boundsCheckedSet_.end(), std::pair(array, index)) !=
             boundsCheckedSet_.end();
}

void Translation::addBoundsChecked(uint32_t array, uint32_t index) {
  if (array != 0 && index != 0 && boundsCheckedSet_.size() < 8 && !boundsChecked(array, index)) {
    boundsCheckedSet_.emplace_back(array, index);
  }
}

bool Translation::constantIndexChecked(uint32_t array, int32_t index) const {
  if (array == 0 || index < 0 || index >= 0x7FFF) return false;
  return std::any_of(boundsCheckedSet_.begin(), boundsCheckedSet_.end(), [&](auto& pair) {
    return pair.first == array && (pair.second & 0xFFFF) == 0 && int32_t(pair.second >> 16) > index;
  });
}

void Translation::addConstantIndexChecked(uint32_t array, int32_t index) {
  if (array == 0 || index < 0 || index >= 0x7FFF) return;
  const uint32_t key = uint32_t(index + 1) << 16;
  for (auto& pair : boundsCheckedSet_) {
    if (pair.first != array || (pair.second & 0xFFFF) != 0) continue;
    pair.second = std::max(pair.second, key);
    return;
  }
  addBoundsChecked(array, key);
}

void Translation::forgetFieldReads() {
  std::erase_if(nullCheckedSet_, [](uint32_t o) { return o >> 16 != 0; });
  std::erase_if(boundsCheckedSet_, [](auto& pair) { return pair.first >> 16 != 0; });
}

}  // namespace brevanic::compiler::translate
