#include "compiler/verify/verifier.h"

#include <algorithm>
#include <new>
#include <string>

#include "compiler/verify/bytecode.h"
#include "compiler/verify/method_pass.h"

namespace brevanic::compiler::verify {

using classfile::ItemTag;

Verifier::Verifier(std::size_t budgetBytes) : budget_(budgetBytes) {}

Error Verifier::verifyError(int code, std::string_view className) {
  return Error{ErrorKind::NoClassDefFoundError,
               "verify error " + std::to_string(code) + " in " + std::string(className)};
}

// A zeroed span of n elements from one of the scratch arrays, growing it within the budget.
template <class T>
std::span<T> Verifier::scratch(std::vector<T>& store, std::size_t n) {
  if (n > store.size()) {
    std::size_t held = (locals_.size() + stack_.size() + frameTypes_.size() + catchTypes_.size()) *
                           sizeof(Type) +
                       frameIndex_.size() * sizeof(std::uint32_t) + instructionStarts_.size() +
                       framesReached_.size();
    std::size_t grown = std::max(n, store.size() * 2);
    if (held + (grown - store.size()) * sizeof(T) > budget_) {
      grown = n;
      if (held + (grown - store.size()) * sizeof(T) > budget_) throw std::bad_alloc();
    }
    store.resize(grown);
  }
  std::fill_n(store.begin(), n, T{});
  return {store.data(), n};
}

Status Verifier::verifyClass(std::span<const classfile::Method> methods, ClassContext& context,
                             std::span<MethodFacts> facts, StateObserver* observer) {
  return guardedStatus([&] {
    for (std::size_t i = 0; i < methods.size(); ++i) {
      facts[i] = {};
      if (!methods[i].hasCode) continue;
      facts[i] = MethodPass(*this, context, methods[i], i, observer).run();
    }
  });
}

MethodPass::MethodPass(Verifier& verifier, ClassContext& context, const classfile::Method& method,
                       std::size_t methodIndex, StateObserver* observer)
    : v_(verifier),
      context_(context),
      method_(method),
      methodIndex_(methodIndex),
      observer_(observer),
      code_(method.code),
      maxLocals_(method.maxLocals),
      maxStack_(method.maxStack),
      frames_(method.stackMap) {}

void MethodPass::reject(int code) const {
  Error error = Verifier::verifyError(code, context_.selfName());
  error.message += "." + std::string(method_.name) + std::string(method_.descriptor) +
                   " at offset " + std::to_string(pc_);
  if (!missingClass_.empty()) error.message += " (class not found: " + missingClass_ + ")";
  throw Failure(std::move(error));
}

void MethodPass::formatError() const {
  throw Failure(Error{ErrorKind::Error, "class format error in " + std::string(context_.selfName())});
}

MethodFacts MethodPass::run() {
  locals_ = v_.scratch(v_.locals_, maxLocals_);
  stack_ = v_.scratch(v_.stack_, maxStack_);
  starts_ = v_.scratch(v_.instructionStarts_, code_.size());
  reached_ = v_.scratch(v_.framesReached_, frames_.size());
  throwable_ = classNamed("java.lang.Throwable");
  convertFrames();
  initialState();
  pass();
  checkUninitializedOffsets();
  return {makesCalls_ ? kMakesCalls : 0, localHint()};
}

// The stack-map frames as verification types: per frame the local slots it lists (the rest
// are Top) and its stack slots, long and double taking two.
void MethodPass::convertFrames() {
  std::size_t slots = 0;
  for (std::size_t i = 0; i < frames_.size(); ++i) {
    for (auto list : {frames_[i].locals, frames_[i].stack})
      for (const auto& item : list)
        slots += item.tag == ItemTag::Long || item.tag == ItemTag::Double ? 2 : 1;
    if (i > 0 && frames_[i].offset < frames_[i - 1].offset) framesSorted_ = false;
  }
  frameTypes_ = v_.scratch(v_.frameTypes_, slots);
  frameIndex_ = v_.scratch(v_.frameIndex_, frames_.size() * 3);
  std::size_t at = 0;
  for (std::size_t i = 0; i < frames_.size(); ++i) {
    frameIndex_[i * 3] = static_cast<std::uint32_t>(at);
    for (int part = 0; part < 2; ++part) {
      for (const auto& item : part == 0 ? frames_[i].locals : frames_[i].stack) {
        Type t = itemType(item);
        frameTypes_[at++] = t;
        if (isTwoSlotFirst(t)) frameTypes_[at++] = secondSlotOf(t);
      }
      frameIndex_[i * 3 + 1 + part] = static_cast<std::uint32_t>(at);
    }
  }
}

Type MethodPass::itemType(const classfile::VerificationItem& item) {
  switch (item.tag) {
    case ItemTag::Integer: return type::kInteger;
    case ItemTag::Float: return type::kFloat;
    case ItemTag::Double: return type::kDouble;
    case ItemTag::Long: return type::kLong;
    case ItemTag::Null: return type::kNull;
    case ItemTag::UninitializedThis: return type::kUninitializedThis;
    case ItemTag::Object: return classNamed(context_.className(item.data));
    case ItemTag::Uninitialized: return uninitialized(item.data);
    default: return type::kTop;
  }
}

void MethodPass::initialState() {
  // Every handler catches a Throwable; catch type 0 catches them all.
  catchTypes_ = v_.scratch(v_.catchTypes_, method_.handlers.size());
  for (std::size_t i = 0; i < method_.handlers.size(); ++i) {
    std::uint16_t catchType = method_.handlers[i].catchType;
    if (catchType == 0) {
      catchTypes_[i] = throwable_;
      continue;
    }
    Type c = classType(unwrap(context_.resolveClass(catchType)));
    if (!isClass(c) || !isClass(throwable_) ||
        !(c == throwable_ || context_.isAssignableFrom(throwable_, c)))
      reject(12);
    catchTypes_[i] = c;
  }

  // Locals from the signature: this (uninitialised in a constructor until the superclass
  // constructor ran; java.lang.Object has none to run), then the parameters.
  std::string_view descriptor = method_.descriptor;
  std::size_t pos = 1;
  std::uint32_t slots = method_.isStatic() ? 0 : 1;
  args_.clear();
  while (pos < descriptor.size() && descriptor[pos] != ')') {
    Type t = descriptorType(descriptor, pos);
    args_.push_back(t);
    slots += isTwoSlotFirst(t) ? 2 : 1;
  }
  if (slots > 255 || slots > maxLocals_) formatError();
  ++pos;
  returnType_ = descriptorType(descriptor, pos);

  isConstructor_ = method_.name == "<init>";
  std::uint32_t local = 0;
  if (!method_.isStatic()) {
    if (isConstructor_ && context_.superclass(context_.self()) != 0) {
      locals_[local++] = type::kUninitializedThis;
      thisUninitialized_ = true;
    } else {
      locals_[local++] = context_.self();
    }
  }
  for (Type t : args_) {
    locals_[local++] = t;
    if (isTwoSlotFirst(t)) locals_[local++] = secondSlotOf(t);
  }
}

std::int64_t MethodPass::frameAt(std::int64_t offset) const {
  if (framesSorted_) {
    auto it = std::lower_bound(frames_.begin(), frames_.end(), offset,
                               [](const auto& f, std::int64_t o) { return f.offset < o; });
    return it != frames_.end() && it->offset == offset ? it - frames_.begin() : -1;
  }
  for (std::size_t i = 0; i < frames_.size(); ++i)
    if (frames_[i].offset == offset) return static_cast<std::int64_t>(i);
  return -1;
}

bool MethodPass::matchesFrame(std::size_t frame, std::span<const Type> stack) {
  std::uint32_t begin = frameIndex_[frame * 3], mid = frameIndex_[frame * 3 + 1],
                end = frameIndex_[frame * 3 + 2];
  for (std::uint32_t i = 0; i < maxLocals_; ++i) {
    Type required = begin + i < mid ? frameTypes_[begin + i] : type::kTop;
    if (!assignable(locals_[i], required)) return false;
  }
  if (stack.size() != end - mid) return false;
  for (std::size_t i = 0; i < stack.size(); ++i)
    if (!assignable(stack[i], frameTypes_[mid + i])) return false;
  return true;
}

void MethodPass::adoptFrame(std::size_t frame) {
  std::uint32_t begin = frameIndex_[frame * 3], mid = frameIndex_[frame * 3 + 1],
                end = frameIndex_[frame * 3 + 2];
  if (end - mid > maxStack_) reject(1);
  thisUninitialized_ = false;
  for (std::uint32_t i = 0; i < maxLocals_; ++i) {
    locals_[i] = begin + i < mid ? frameTypes_[begin + i] : type::kTop;
    if (locals_[i] == type::kUninitializedThis) thisUninitialized_ = true;
  }
  depth_ = end - mid;
  for (std::uint32_t i = 0; i < depth_; ++i) {
    stack_[i] = frameTypes_[mid + i];
    if (stack_[i] == type::kUninitializedThis) thisUninitialized_ = true;
  }
  if (!reached_[frame]) weight_ = static_cast<std::int32_t>(static_cast<std::uint32_t>(weight_) * 8 + 1);
}

// Every handler whose range covers pc must find the state, with the stack replaced by its
// catch type, acceptable at its frame.
void MethodPass::checkHandlers(std::uint32_t pc) {
  for (std::size_t i = 0; i < method_.handlers.size(); ++i) {
    const auto& h = method_.handlers[i];
    if (pc < h.startPc || pc >= h.endPc) continue;
    std::int64_t frame = frameAt(h.handlerPc);
    Type caught = catchTypes_[i];
    if (frame < 0 || !matchesFrame(static_cast<std::size_t>(frame), {&caught, 1})) reject(8);
  }
}

void MethodPass::branch(std::uint32_t pc, std::int64_t target) {
  std::int64_t frame = target >= 0 && target < static_cast<std::int64_t>(code_.size())
                           ? frameAt(target) : -1;
  if (frame < 0 || !matchesFrame(static_cast<std::size_t>(frame), stack_.first(depth_))) reject(8);
  if (target <= pc) {
    for (Type t : locals_) if (isUninitialized(t)) reject(9);
    for (Type t : stack_.first(depth_)) if (isUninitialized(t)) reject(9);
    if (!reached_[frame]) weight_ /= 8;
  }
  reached_[frame] = 1;
}

void MethodPass::pass() {
  std::uint64_t pc = 0;
  std::size_t next = 0;  // the next stack-map frame
  bool fallsThrough = true;
  const std::uint64_t end = code_.size();
  while (pc < end) {
    if (v_.stop_ != nullptr && v_.stop_->load(std::memory_order_relaxed)) throw CompileStopped();
    pc_ = static_cast<std::uint32_t>(pc);
    if (next < frames_.size() && frames_[next].offset < pc) reject(33);
    bool framed = next < frames_.size() && frames_[next].offset == pc;
    if (!fallsThrough && !framed) reject(10);
    if (framed) {
      if (fallsThrough && !matchesFrame(next, stack_.first(depth_))) reject(10);
      adoptFrame(next++);
    }
    std::uint32_t at = static_cast<std::uint32_t>(pc);
    if (observer_) observer_->beforeInstruction(methodIndex_, at, locals_, stack_.first(depth_));
    checkHandlers(at);

    std::uint64_t length = instructionLength(code_, at);
    if (length == 0) reject(26);
    if (pc + length > end) {  // runs past the end: the checks below report it
      pc += length;
      break;
    }
    starts_[at] = 1;
    fallsThrough = step(at, static_cast<std::uint32_t>(length));
    for (const auto& h : method_.handlers)
      for (std::uint64_t boundary : {std::uint64_t{h.startPc}, std::uint64_t{h.endPc}})
        if (boundary > pc && boundary < pc + length) reject(43);
    pc += length;
  }
  if (next < frames_.size()) reject(33);
  if (pc != end) reject(41);
  if (fallsThrough) reject(34);
}

// Every Uninitialized item of the stack map must name an instruction.
void MethodPass::checkUninitializedOffsets() const {
  for (const auto& frame : frames_)
    for (auto list : {frame.locals, frame.stack})
      for (const auto& item : list)
        if (item.tag == ItemTag::Uninitialized && (item.data >= code_.size() || !starts_[item.data]))
          reject(42);
}

// The most used of the first 32 locals, the lowest index first among equals.
std::uint32_t MethodPass::localHint() const {
  std::uint32_t candidates = std::min<std::uint32_t>(maxLocals_, 32);
  std::uint32_t n = std::min<std::uint32_t>(maxLocals_, 3);
  std::uint32_t picked = 0, hint = 0;
  for (std::uint32_t k = 0; k < n; ++k) {
    std::int32_t best = -1;
    for (std::uint32_t i = 0; i < candidates; ++i)
      if (!(picked >> i & 1) && (best < 0 || uses_[i] > uses_[best])) best = static_cast<std::int32_t>(i);
    picked |= 1u << best;
    hint += static_cast<std::uint32_t>(best) << (5 * k);
  }
  return (1u << (5 * n)) + hint;
}

}  // namespace brevanic::compiler::verify
