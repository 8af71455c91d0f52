/*
 * Lays out a miniature image in one low mapping: first the image part, then the heap block, then
 * spare memory for growth. Everything in the image part comes from take, which moves next_
 * forward; makeClass builds on it, and the array and primitive makers build on makeClass. A
 * superclass has to exist before its subclasses, because depth and display are copied from its
 * record and VTable at creation. TestBlocks works apart from this and answers block requests from
 * a queue.
 */
#include "test_world.h"

#include <sys/mman.h>

#include <cstdlib>
#include <cstring>

#include "kernel/classes/class_records.h"
#include "layout/image_header.h"
#include "layout/object_layout.h"
#include "layout/reference_map.h"

namespace brevanic::kernel::testing {

LowMemory::LowMemory(std::uint32_t size) : size_(size) {
  int flags = MAP_PRIVATE | MAP_ANONYMOUS;
#ifdef MAP_32BIT
  // On x86-64 Linux this keeps the mapping in the low 2 GB; where the flag is undefined, the
  // system picks the place.
  flags |= MAP_32BIT;
#endif
  void* memory = mmap(nullptr, size, PROT_READ | PROT_WRITE, flags, -1, 0);
  if (memory == MAP_FAILED) std::abort();
  base_ = addressOf(memory);
}

LowMemory::~LowMemory() { munmap(at<void>(base_), size_); }

BlockProvider::Block TestBlocks::heapArea(std::uint32_t size) {
  requests.push_back(size);
  if (size == 0) return initial_;
  // An empty queue gives a default block. The requested size is recorded but not compared with the
  // block's, so the queue order alone decides what is handed out.
  if (growth_.empty()) return {};
  Block block = growth_.front();
  growth_.erase(growth_.begin());
  return block;
}

namespace {
constexpr std::uint32_t kImageBytes = 64 * 1024;
constexpr std::uint32_t kSpareBytes = 256 * 1024;
}  // namespace

TestWorld::TestWorld(std::uint32_t heapBytes)
    : memory_(kImageBytes + heapBytes + kSpareBytes), next_(memory_.base()) {
  // The first take, so the header lies at the base of the mapping.
  header_ = take(sizeof(ImageHeader));
  ImageHeader& header = *at<ImageHeader>(header_);
  header.imageStart = header_;
  header.sentinelNext = 0;
  header.sentinelSize = kSentinelSize;
  header.staticDataStart = take(64);
  header.staticDataEnd = header.staticDataStart + 64;
  std::memset(at<void>(header.staticDataStart), 0xAB, 64);

  constexpr std::uint32_t kState = class_flags::kImageClassState;
  // Made with superclass 0, so it gets depth 0 and inherits no display; the later classes need its
  // address.
  object_ = makeClass(kState, 12, 0);
  segmentVTable_ = classRecordAt(makeClass(kState, 32, object_)).vtable;
  Address throwable = makeClass(kState | class_flags::kThrowable, 24, object_);
  outOfMemoryErrorClass_ = makeClass(kState | class_flags::kThrowable, 24, throwable);

  heapBlock_ = memory_.base() + kImageBytes + 8;  // deliberately not granule-aligned
  // The 8 bytes lost at the front come off the size, so the block still ends exactly at spare_:
  // with 65536 heap bytes it holds 65528.
  heapBlockSize_ = heapBytes - 8;
  spare_ = memory_.base() + kImageBytes + heapBytes;
  spareSize_ = kSpareBytes;
}

Address TestWorld::take(std::uint32_t bytes) {
  Address result = next_;
  next_ += roundToGranule(bytes);
  // Checked before the memset, so an overfull image part aborts instead of zeroing the start of
  // the heap block.
  if (next_ > memory_.base() + kImageBytes) std::abort();
  std::memset(at<void>(result), 0, bytes);
  return result;
}

Address TestWorld::makeClass(std::uint32_t flags, std::int32_t instanceSize, Address superclass,
                             const std::vector<Address>& interfaces,
                             const std::vector<std::int16_t>& referenceOffsets) {
  // VTable: display and size word below word 0, the reference map below them, three
  // virtual slots above.
  std::vector<std::uint32_t> map = referenceMapWords(referenceOffsets);
  const auto below = static_cast<std::uint32_t>(5 + map.size()) * 4;
  // The VTable address is word 0, inside the taken stretch. With one map word, 24 bytes lie below
  // it and 20 from it upwards.
  Address vtable = take(below + 5 * 4) + below;
  for (std::size_t i = 0; i < map.size(); ++i) {
    // The map grows downwards: map[1] lies one word below map[0].
    vtableWord(vtable, kVTableReferenceMapWord - static_cast<int>(i)) = map[i];
  }
  Address record = take(sizeof(ClassRecord));
  ClassRecord& c = classRecordAt(record);
  c.flags = flags;
  c.superclass = superclass;
  c.instanceSize = instanceSize;
  c.vtable = vtable;
  // Interfaces lie at depth 0 beside java.lang.Object, as the linker lays them out.
  std::uint32_t depth = superclass == 0 || (flags & class_flags::kInterface) != 0
                            ? 0
                            : classDepth(classRecordAt(superclass)) + 1;
  // The slot count is in the high half and the depth in the low half: depth 2 gives 0x00030002.
  c.depthAndSlots = (3u << 16) | depth;
  if (!interfaces.empty()) {
    auto count = static_cast<std::uint32_t>(interfaces.size());
    c.interfaces = take(kArrayElementsOffset + 4 * count);
    at<ArrayHeader>(c.interfaces)->length = static_cast<std::int32_t>(count);
    for (std::uint32_t i = 0; i < count; ++i) {
      wordAt(c.interfaces + kArrayElementsOffset + 4 * i) = interfaces[i];
    }
  }
  at<VTable>(vtable)->classRecord = record;
  vtableWord(vtable, kVTableSizeWord) = static_cast<std::uint32_t>(instanceSize);
  // Display: inherit the superclass's entries, then the class itself at its own depth.
  if (superclass != 0) {
    Address superVTable = classRecordAt(superclass).vtable;
    for (unsigned d = 1; d <= kVTableDisplayDepthMax; ++d) {
      vtableWord(vtable, vtableDisplayWord(d)) = vtableWord(superVTable, vtableDisplayWord(d));
    }
    // Depth 0 and depths beyond the display have no word of their own, so such classes carry just
    // the inherited entries.
    if (depth != 0 && depth <= kVTableDisplayDepthMax)
      vtableWord(vtable, vtableDisplayWord(depth)) = record;
  }
  return record;
}

Address TestWorld::makeArrayClass(Address elementClass, ElementShift shift) {
  bool references = shift == ElementShift::kWord && !isPrimitiveClass(classRecordAt(elementClass));
  Address record = makeClass(
      class_flags::kImageClassState | class_flags::kArray | class_flags::kArrayAccess,
      kArrayClassInstanceSize, object_);
  ClassRecord& c = classRecordAt(record);
  // Replaced only after makeClass has derived depth 1 and the display from Object; passing the
  // element class there would give the array the element's ancestors.
  c.superclass = elementClass;
  vtableWord(c.vtable, kVTableSizeWord) = arrayClassCode(shift, references);
  return record;
}

Address TestWorld::makePrimitiveClass(ElementShift shift) {
  return makeClass(class_flags::kImageClassState | class_flags::kPrimitive,
                   1 << static_cast<int>(shift), 0);
}

}  // namespace brevanic::kernel::testing
