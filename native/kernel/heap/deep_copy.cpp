#include "kernel/heap/deep_copy.h"

#include <cstring>
#include <unordered_map>
#include <vector>

#include "kernel/classes/class_records.h"
#include "kernel/classes/kernel_classes.h"
#include "kernel/heap/gc_roots.h"
#include "kernel/heap/heap.h"
#include "layout/string_layout.h"

namespace brevanic::kernel {

namespace {

// Every allocation may collect and move objects, so the copier keeps the originals and
// copies it works on in its own table, whose words are exact roots while it copies; a
// reference read from the table stays valid only until the next allocation. The index from
// originals to table entries is rebuilt after each collection, since objects may have moved.
class GraphCopier : public RootSource {
 public:
  GraphCopier() {
    if (kernel().roots != nullptr) kernel().roots->addSource(*this);
  }
  ~GraphCopier() override {
    if (kernel().roots != nullptr) kernel().roots->removeSource(*this);
  }
  GraphCopier(const GraphCopier&) = delete;
  GraphCopier& operator=(const GraphCopier&) = delete;

  void enumerateRoots(RootVisitor& visitor) override {
    for (Entry& entry : entries_) {
      visitor.exactSlot(&entry.original);
      visitor.exactSlot(&entry.copy);
    }
    visitor.exactSlot(&scratch_);
    indexStale_ = true;
  }

  // The copy of `object` (read from a slot since the last allocation), made now, with its
  // reference fields still the originals', when it was not reached before.
  Address copyOf(Address object) {
    if (object == 0 || Heap::isImageObject(object)) return object;
    Address classRecord = classOf(object);
    if (classRecord == kernel().classes.vmStartup) return object;
    if (indexStale_) rebuildIndex();
    if (auto found = index_.find(object); found != index_.end()) return entries_[found->second].copy;
    std::size_t n = entries_.size();
    entries_.push_back({object, 0});
    index_.emplace(object, n);
    Address copy = classRecord == kernel().classes.string ? copyString(n) : copyShallow(n, classRecord);
    entries_[n].copy = copy;
    return copy;
  }

  // The copy of the first object copied, wherever it lies now.
  Address rootCopy() const { return entries_.front().copy; }

  // Replaces the reference fields of every copy made so far (and of those this makes) by
  // their copies.
  void finish() {
    for (std::size_t n = 0; n < entries_.size(); ++n) {
      Address vtable = at<ObjectHeader>(entries_[n].original)->classWord;
      if (at<VTable>(vtable)->classRecord == kernel().classes.string) continue;
      std::uint32_t sizeWord = vtableWord(vtable, kVTableSizeWord);
      if (isArrayCode(sizeWord)) {
        if (!holdsReferences(sizeWord)) continue;
        std::int32_t length = at<ArrayHeader>(entries_[n].original)->length;
        for (std::int32_t i = 0; i < length; ++i) {
          std::uint32_t offset = kArrayElementsOffset + 4 * static_cast<std::uint32_t>(i);
          fixField(n, offset);
        }
      } else {
        forEachReferenceOffset(vtable, [&](std::uint32_t offset) { fixField(n, offset); });
      }
    }
  }

 private:
  struct Entry {
    Address original;
    Address copy;
  };

  void fixField(std::size_t n, std::uint32_t offset) {
    Address copied = copyOf(wordAt(entries_[n].original + offset));
    wordAt(entries_[n].copy + offset) = copied;
  }

  void rebuildIndex() {
    index_.clear();
    for (std::size_t n = 0; n < entries_.size(); ++n) index_.emplace(entries_[n].original, n);
    indexStale_ = false;
  }

  static Address allocated(Address object) {
    if (object == 0) throw ThrowRequest{ThrowableKind::kPreallocatedOutOfMemoryError, nullptr};
    return object;
  }

  // Same class and contents from the word after the header on; references still shared.
  Address copyShallow(std::size_t n, Address classRecord) {
    std::uint32_t sizeWord = sizeWordOf(classRecordAt(classRecord));
    if (isArrayCode(sizeWord)) {
      std::int32_t length = at<ArrayHeader>(entries_[n].original)->length;
      Address copy = allocated(kernel().heap->newArrayOrNull(length, classRecord));
      std::uint32_t bytes = arrayBytes(length, elementShift(sizeWord)) - kArrayElementsOffset;
      std::memcpy(at<void>(copy + kArrayElementsOffset),
                  at<void>(entries_[n].original + kArrayElementsOffset), bytes);
      return copy;
    }
    Address copy = allocated(kernel().heap->newObjectOrNull(classRecord));
    std::memcpy(at<void>(copy + sizeof(ObjectHeader)),
                at<void>(entries_[n].original + sizeof(ObjectHeader)),
                sizeWord - sizeof(ObjectHeader));
    return copy;
  }

  // A string of its own characters alone, in a new array.
  Address copyString(std::size_t n) {
    std::int32_t count = at<StringObject>(entries_[n].original)->count;
    scratch_ = allocated(kernel().heap->newArrayOrNull(count, kernel().classes.charArray));
    std::memcpy(at<void>(scratch_ + kArrayElementsOffset),
                at<void>(firstCharacter(*at<StringObject>(entries_[n].original))),
                2 * static_cast<std::uint32_t>(count));
    Address copy = allocated(kernel().heap->newObjectOrNull(kernel().classes.string));
    auto* target = at<StringObject>(copy);
    target->value = scratch_;
    target->offset = static_cast<std::int32_t>(kArrayElementsOffset);
    target->count = count;
    scratch_ = 0;
    return copy;
  }

  std::vector<Entry> entries_;
  std::unordered_map<Address, std::size_t> index_;
  bool indexStale_ = false;
  Address scratch_ = 0;
};

}  // namespace

Address deepCopy(Address object) {
  GraphCopier copier;
  Address copy = copier.copyOf(object);
  if (copy == object) return copy;  // kept as it is
  copier.finish();
  return copier.rootCopy();
}

}  // namespace brevanic::kernel
