/*
 * Grows a thread's Java stack by copying it into a larger byte array and shifting the saved stack
 * and frame pointers that point into the old one. The size is settled first, then the words in use
 * are copied at the same distance from the top, and then the chain records, frames and context are
 * moved by one delta. An answer of 0 leaves the thread on its old stack.
 */
#include "kernel/threads/thread_stack.h"

#include <cstring>

#include "kernel/classes/kernel_classes.h"
#include "kernel/heap/heap.h"
#include "layout/compiled_frame.h"
#include "layout/vm_thread.h"

namespace brevanic::kernel {

namespace {

constexpr std::uint32_t kGrowthStep = 2048;
constexpr std::uint32_t kHalvingLimit = 4098;

// With size 4096 and need 7000, half of the size is added twice: 6144, then 9216. From 8196 on,
// steps are 2048. The cap still covers the need, because the caller has refused a larger one.
std::uint32_t grownSize(std::uint32_t size, std::uint32_t need) {
  while (size < need) size += size / 2 < kHalvingLimit ? size / 2 : kGrowthStep;
  return size < kMaxStackBytes ? size : kMaxStackBytes;
}

class Relocation {
 public:
  Relocation(Address low, Address high, std::uint32_t delta) : low_(low), high_(high), delta_(delta) {}

  void move(std::uint32_t& word) const {
    // The upper end is included because a pointer into an empty stack equals its top.
    if (word >= low_ && word <= high_) word += delta_;
  }

  // The frames of one stretch, from its innermost frame pointer (already moved) to the
  // stretch's end (0).
  void moveFrames(Address fp) const {
    while (fp != 0) {
      std::uint32_t& methodWord = wordAt(fp + kFrameMethodWord);
      if ((methodWord & (kMethodWordHasTable | kMethodWordSynchronized)) == 0) move(methodWord);
      std::uint32_t& caller = wordAt(fp + kFrameCallerFrame);
      move(caller);
      // The caller's link was moved just above, so the walk continues in the new copy.
      fp = caller;
    }
  }

 private:
  Address low_;
  Address high_;
  std::uint32_t delta_;
};

}  // namespace

Address growThreadStack(ExecutionContext& context, Address wantedSp) {
  VMThread& thread = vmThreadAt(context.thread);
  Address oldArray = thread.stackArray;
  if (oldArray == 0) return 0;
  auto oldSize = static_cast<std::uint32_t>(at<ArrayHeader>(oldArray)->length);
  Address oldData = oldArray + kArrayElementsOffset;
  Address top = thread.stackTop;
  if (oldSize >= kMaxStackBytes || wantedSp < oldData || wantedSp > top) return 0;
  std::uint32_t inUse = top - wantedSp;
  std::uint32_t need = inUse + kNativeHeadroomBytes + kStackReserveBytes;
  if (need > kMaxStackBytes) return 0;
  std::uint32_t size = grownSize(oldSize, need);

  Heap& heap = *kernel().heap;
  heap.pinNextAllocation();
  Address array = heap.newArrayOrNull(static_cast<std::int32_t>(size), kernel().classes.byteArray);
  if (array == 0) return 0;
  Address data = array + kArrayElementsOffset;
  Address newTop = data + size;
  // Taken between the tops, as offsets from the top are what stays the same. If the new array lies
  // lower, the unsigned sum wraps to the right address.
  std::uint32_t delta = newTop - top;
  // The lowest word in use is the anchor's sp at the overflow, or the wanted sp below it.
  Address low = std::min<Address>(wantedSp, chainRecordAt(context.chain).sp);
  std::memcpy(at<void>(low + delta), at<void>(low), top - low);

  Relocation relocation(oldData, top, delta);
  for (Address record = context.chain; record != 0; record = chainRecordAt(record).link) {
    ChainRecord& r = chainRecordAt(record);
    if (r.kind == kChainCallIn) {
      relocation.move(r.regs[kCallInJavaSpWord]);
      continue;
    }
    relocation.move(r.sp);
    relocation.move(r.regs[11]);
    relocation.moveFrames(r.regs[11]);
  }
  relocation.move(context.javaStackTop);
  thread.stackArray = array;
  thread.stackTop = newTop;
  thread.startStackPointer = newTop;
  thread.secondStartStackPointer = newTop;
  thread.stackBase = data + kStackReserveBytes;
  context.stackLimit = thread.stackBase + kNativeHeadroomBytes;
  if (context.reserveDepth != 0) context.stackLimit -= kStackReserveBytes;
  return wantedSp + delta;
}

}  // namespace brevanic::kernel
