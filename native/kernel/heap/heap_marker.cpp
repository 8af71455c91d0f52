#include "kernel/heap/heap_marker.h"

#include "kernel/classes/class_records.h"

namespace brevanic::kernel {
namespace {

constexpr Address kArrayBackTag = 1;

std::int16_t mapEntryAt(Address position) { return *at<std::int16_t>(position); }

// The VTable whose map ends with the terminator at `position`.
Address vtableFromTerminator(Address position, std::int16_t terminator) {
  return position + 22 + static_cast<std::uint32_t>(-terminator);
}

}  // namespace

HeapMarker::HeapMarker(const Heap& heap, Address referenceClass, std::vector<Address>& marked,
                       std::size_t limit)
    : low_(heap.lowestSegmentBase()),
      high_(heap.highestSegmentEnd()),
      referenceClass_(referenceClass),
      marked_(marked),
      limit_(limit) {
  marked_.clear();
}

bool HeapMarker::isReference(Address record) {
  if (record != lastRecord_) {
    lastRecord_ = record;
    lastIsReference_ = referenceClass_ != 0 && isSubclassOf(record, referenceClass_);
  }
  return lastIsReference_;
}

// Marks the object and prepares its scan: for an array of references, `cursor` becomes the
// address just past its last element; for another object with reference fields, its class
// word becomes the position of its first map entry to scan. False when there is nothing to
// scan.
bool HeapMarker::begin(Address object, Address& cursor, bool& inArray) {
  ObjectHeader& header = *at<ObjectHeader>(object);
  if (isFreeChunk(object, header.classWord)) return false;
  header.status |= kStatusMark;
  remember(object);
  const Address vtable = header.classWord;
  const Address record = at<VTable>(vtable)->classRecord;
  mark(record);
  if ((header.lock & 1) == 0) mark(header.lock);

  const std::uint32_t sizeWord = vtableWord(vtable, kVTableSizeWord);
  if (isArrayCode(sizeWord)) {
    auto& array = *at<ArrayHeader>(object);
    if (!holdsReferences(sizeWord) || array.length == 0) return false;
    cursor = object + kArrayElementsOffset + 4 * static_cast<std::uint32_t>(array.length);
    array.length = array.length * 2 + 1;
    inArray = true;
    return true;
  }
  Address position = referenceMapHalfword(vtable, 0);
  if (isReference(record)) position -= 2;
  if (mapEntryAt(position) <= 0) return false;
  header.classWord = position;
  cursor = object;
  inArray = false;
  return true;
}

void HeapMarker::trace(Address root) {
  Address back = 0;     // the chain of parents, through the fields that led to the children
  Address child = root;  // the object about to be visited, or just finished
  Address cursor = 0;    // the object being scanned, or the array element last handled
  bool inArray = false;

  for (;;) {
    // Visit the child; a child with nothing to scan is finished at once.
    bool scanning = begin(child, cursor, inArray);

    for (;;) {
      if (!scanning) {
        // Retreat: `child` is finished; give its parent's field back and resume the parent.
        if (back == 0) return;
        if ((back & kArrayBackTag) != 0) {
          Address slot = back & ~kArrayBackTag;
          back = wordAt(slot);
          wordAt(slot) = child;
          cursor = slot;
          inArray = true;
        } else {
          Address parent = back;
          std::uint32_t& classWord = at<ObjectHeader>(parent)->classWord;
          Address field = parent + static_cast<std::uint32_t>(mapEntryAt(classWord));
          back = wordAt(field);
          wordAt(field) = child;
          classWord -= 2;
          cursor = parent;
          inArray = false;
        }
        scanning = true;
      }

      // Scan on for the next unmarked child.
      Address next = 0;
      if (inArray) {
        for (;;) {
          cursor -= 4;
          Address element = wordAt(cursor);
          if ((element & 1) != 0) {  // the length word: every element is done
            wordAt(cursor) = (element - 1) / 2;
            child = cursor - 12;
            break;
          }
          if (isUnmarkedHeapObject(element)) {
            wordAt(cursor) = back;
            back = cursor | kArrayBackTag;
            next = element;
            break;
          }
        }
      } else {
        std::uint32_t& classWord = at<ObjectHeader>(cursor)->classWord;
        for (Address position = classWord;; position -= 2) {
          std::int16_t offset = mapEntryAt(position);
          if (offset <= 0) {
            classWord = vtableFromTerminator(position, offset);
            child = cursor;
            break;
          }
          Address field = cursor + static_cast<std::uint32_t>(offset);
          Address value = wordAt(field);
          if (isUnmarkedHeapObject(value)) {
            classWord = position;
            wordAt(field) = back;
            back = cursor;
            next = value;
            break;
          }
        }
      }
      if (next != 0) {
        child = next;
        break;
      }
      scanning = false;
    }
  }
}

}  // namespace brevanic::kernel
