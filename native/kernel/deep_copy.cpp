/*
 * Copies an object and what it reaches through references, keeping the shape of the graph: shared
 * objects stay shared and cycles close on the copies. copyOf makes a copy whose references are
 * still the originals' and records it in copies_; finish works through pending_ and replaces those
 * references, which may queue more objects. The worklist takes the place of recursion, so a long
 * chain of objects does not deepen the native stack. Image objects and the start-up object are
 * shared, not copied.
 */
#include "kernel/deep_copy.h"

#include <cstring>
#include <unordered_map>
#include <utility>
#include <vector>

#include "kernel/class_records.h"
#include "kernel/heap.h"
#include "kernel/kernel_classes.h"
#include "kernel/string_layout.h"

namespace brevanic::kernel {

namespace {

class GraphCopier {
 public:
  // The copy of `object`, made now (its reference fields still the originals') when it
  // was not reached before.
  Address copyOf(Address object) {
    if (object == 0 || Heap::isImageObject(object)) return object;
    Address classRecord = classOf(object);
    if (classRecord == kernel().classes.vmStartup) return object;
    if (auto found = copies_.find(object); found != copies_.end()) return found->second;
    Address copy = classRecord == kernel().classes.string ? copyString(object)
                                                          : copyShallow(object, classRecord);
    // Recorded before its references are followed, which is what ends cycles: with A -> B -> A,
    // fixing up B's copy finds A's copy here instead of making a second one.
    copies_.emplace(object, copy);
    // A string is finished by copyString, which already gives it its own character array.
    if (classRecord != kernel().classes.string) pending_.emplace_back(object, copy);
    return copy;
  }

  // Replaces the reference fields of every copy made so far (and of those this makes) by
  // their copies.
  void finish() {
    while (!pending_.empty()) {
      // The pair is taken out before the work starts, because copyOf may append to pending_ and
      // move its storage.
      Address original = pending_.back().first;
      Address copy = pending_.back().second;
      pending_.pop_back();
      Address vtable = at<ObjectHeader>(original)->classWord;
      std::uint32_t sizeWord = vtableWord(vtable, kVTableSizeWord);
      if (isArrayCode(sizeWord)) {
        // Elements that are not references were already copied with the array's contents.
        if (!holdsReferences(sizeWord)) continue;
        std::int32_t length = at<ArrayHeader>(original)->length;
        for (std::int32_t i = 0; i < length; ++i) {
          Address element = wordAt(original + kArrayElementsOffset + 4 * i);
          Address copied = copyOf(element);
          wordAt(copy + kArrayElementsOffset + 4 * i) = copied;
        }
      } else {
        forEachReferenceOffset(vtable, [&](std::uint32_t offset) {
          Address copied = copyOf(wordAt(original + offset));
          wordAt(copy + offset) = copied;
        });
      }
    }
  }

 private:
  static Address allocated(Address object) {
    // Running out of memory at any point abandons the whole copy with this throw.
    if (object == 0) throw ThrowRequest{ThrowableKind::kPreallocatedOutOfMemoryError, nullptr};
    return object;
  }

  // Same class and contents from the word after the header on; references still shared.
  static Address copyShallow(Address object, Address classRecord) {
    std::uint32_t sizeWord = sizeWordOf(classRecordAt(classRecord));
    Address copy;
    std::uint32_t bytes;
    if (isArrayCode(sizeWord)) {
      std::int32_t length = at<ArrayHeader>(object)->length;
      copy = allocated(kernel().heap->newArrayOrNull(length, classRecord));
      bytes = arrayBytes(length, elementShift(sizeWord)) - kArrayElementsOffset;
      std::memcpy(at<void>(copy + kArrayElementsOffset), at<void>(object + kArrayElementsOffset),
                  bytes);
    } else {
      copy = allocated(kernel().heap->newObjectOrNull(classRecord));
      // The header is left as the allocation set it; only the words behind it are taken over.
      bytes = sizeWord - sizeof(ObjectHeader);
      std::memcpy(at<void>(copy + sizeof(ObjectHeader)), at<void>(object + sizeof(ObjectHeader)),
                  bytes);
    }
    return copy;
  }

  // Copies just the characters the string shows: a string of 3 characters within a 1000-character
  // array gets an array of 3. Strings that shared an array therefore no longer do.
  static Address copyString(Address string) {
    std::int32_t count = at<StringObject>(string)->count;
    Address chars = allocated(kernel().heap->newArrayOrNull(count, kernel().classes.charArray));
    const auto* source = at<StringObject>(string);
    std::memcpy(at<void>(chars + kArrayElementsOffset), at<void>(firstCharacter(*source)),
                2 * static_cast<std::uint32_t>(count));
    Address copy = allocated(kernel().heap->newObjectOrNull(kernel().classes.string));
    auto* target = at<StringObject>(copy);
    target->value = chars;
    // The offset counts bytes from the start of the array object, so the first character is at
    // kArrayElementsOffset, not 0.
    target->offset = static_cast<std::int32_t>(kArrayElementsOffset);
    target->count = count;
    return copy;
  }

  // Keys are raw addresses, so the copier depends on objects staying where they are until finish
  // is done.
  std::unordered_map<Address, Address> copies_;
  std::vector<std::pair<Address, Address>> pending_;
};

}  // namespace

Address deepCopy(Address object) {
  GraphCopier copier;
  // Until finish has run, the copy still refers to the original's objects and must not be handed
  // out.
  Address copy = copier.copyOf(object);
  copier.finish();
  return copy;
}

}  // namespace brevanic::kernel
