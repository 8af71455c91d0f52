// System.arraycopy: the checks of Java's contract, then one move for arrays of primitives
// or of assignable references (overlap-safe), else element by element with a store check
// that stops at the first element the destination cannot hold.
#include <cstdint>

#include "kernel/calls/native_call.h"
#include "kernel/classes/class_records.h"
#include "kernel/classes/kernel_classes.h"
#include "kernel/heap/memory_copy.h"

namespace k = brevanic::kernel;

namespace {

// The word that tells whether an object is an array, whether it holds references and how wide its
// elements are. The object must not be null.
std::uint32_t sizeWordOfArray(k::Address array) {
  return k::sizeWordOf(k::classRecordAt(k::classOf(array)));
}

[[noreturn]] void arrayStoreFailure() {
  k::throwJava(k::newException(k::kernel().classes.arrayStoreException));
}

// Position is subtracted from the array's length because position + length could overflow: in an
// array of 10, position 8 leaves room for 2. The caller rejects a negative length first.
bool within(std::int32_t position, std::int32_t length, k::Address array) {
  return position >= 0 && length <= k::at<k::ArrayHeader>(array)->length - position;
}

void arrayCopy(k::Address source, std::int32_t sourcePosition, k::Address destination,
               std::int32_t destinationPosition, std::int32_t length) {
  if (source == 0 || destination == 0) k::throwByCode(k::kErrorNullPointer);
  const std::uint32_t sourceWord = sizeWordOfArray(source);
  const std::uint32_t destinationWord = sizeWordOfArray(destination);
  // Types are checked before the range, so a mismatch is an ArrayStoreException even when length
  // is negative or 0.
  if (!k::isArrayCode(sourceWord) || !k::isArrayCode(destinationWord)) arrayStoreFailure();
  const bool references = k::holdsReferences(sourceWord);
  if (references != k::holdsReferences(destinationWord)) arrayStoreFailure();
  if (!references && k::classOf(source) != k::classOf(destination)) arrayStoreFailure();
  if (length < 0 || !within(sourcePosition, length, source) ||
      !within(destinationPosition, length, destination)) {
    k::throwByCode(k::kErrorArrayIndexOutOfBounds);
  }
  // Both arrays now have the same primitive class or both hold references, so the source's shift
  // serves for both. With shift 2, element 3 lies 12 bytes after the first.
  const unsigned shift = k::elementShift(sourceWord);
  auto element = [shift](k::Address array, std::int32_t index) {
    return array + k::kArrayElementsOffset + (static_cast<std::uint32_t>(index) << shift);
  };
  if (!references || k::isAssignableFrom(k::classOf(destination), k::classOf(source))) {
    const std::uint32_t bytes = static_cast<std::uint32_t>(length) << shift;
    auto* from = k::at<std::uint8_t>(element(source, sourcePosition));
    auto* to = k::at<std::uint8_t>(element(destination, destinationPosition));
    // Moving elements 0 to 3 of one array up to 1 to 4 must begin at the end, or element 1 would
    // be overwritten before it is read.
    if (to > from) {
      k::copyBackward(from, to, bytes);
    } else {
      k::copyForward(from, to, bytes);
    }
    return;
  }
  // Distinct arrays here: an array is always assignable to its own class.
  const k::Address elementClass = k::classRecordAt(k::classOf(destination)).superclass;
  // If the element at i = 2 is refused, the two before it stay copied. Null fits every reference
  // array and skips the test.
  for (std::int32_t i = 0; i < length; ++i) {
    const k::Address value = k::wordAt(element(source, sourcePosition + i));
    if (value != 0 && !k::isInstance(elementClass, value)) arrayStoreFailure();
    k::wordAt(element(destination, destinationPosition + i)) = value;
  }
}

}  // namespace

// @native java.lang.System.arraycopy (Ljava/lang/Object;ILjava/lang/Object;II)V
extern "C" k::NativeResult brevanic_lang_arraycopy(k::NativeWords words) {
  // There is no receiver word, the Java method being static, so word 0 is already the source.
  return k::nativeCall<5>(words, [](const auto& args) {
    arrayCopy(args.referenceAt(0), args.intAt(1), args.referenceAt(2), args.intAt(3),
              args.intAt(4));
  });
}
