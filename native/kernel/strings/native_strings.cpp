/*
 * Moves text between native memory and Java strings. Input is first brought to UTF-16, then
 * makeString allocates a character array and a string object and joins them. In the other
 * direction charactersOf gives a view straight into the heap, which is copied or encoded before
 * anything can allocate.
 */
#include "kernel/strings/native_strings.h"

#include <cstring>

#include "kernel/calls/exception_support.h"
#include "kernel/calls/java_throw.h"
#include "kernel/calls/native_checks.h"
#include "kernel/calls/native_frame.h"
#include "kernel/classes/kernel_classes.h"
#include "kernel/heap/heap.h"
#include "kernel/strings/modified_utf8.h"
#include "layout/object_layout.h"
#include "layout/string_layout.h"
#include "system/text_conversion.h"

namespace brevanic::kernel {

namespace {

// With orNull a failed allocation gives 0. The characters are copied after both allocations, so
// chars must not view a heap object that could move in between.
Address makeString(std::u16string_view chars, bool orNull) {
  Heap& heap = *kernel().heap;
  const auto count = static_cast<std::int32_t>(chars.size());
  NativeHandles handles;
  Address array = orNull ? heap.newArrayOrNull(count, kernel().classes.charArray)
                         : heap.newArray(count, kernel().classes.charArray);
  if (array == 0) return 0;
  // Nothing else refers to the array yet, so it is held while the string allocation may run the
  // collector.
  handles.hold(array);
  Address string = orNull ? heap.newObjectOrNull(kernel().classes.string)
                          : heap.newObject(kernel().classes.string);
  if (string == 0) return 0;
  std::memcpy(at<void>(array + kArrayElementsOffset), chars.data(), 2 * chars.size());
  auto* s = at<StringObject>(string);
  s->value = array;
  // The offset is in bytes from the start of the array, header included.
  s->offset = static_cast<std::int32_t>(kArrayElementsOffset);
  s->count = count;
  return string;
}

// The view points into the heap and is good only until the string's array can move or be
// reclaimed.
std::u16string_view charactersOf(Address string) {
  const auto& s = *at<StringObject>(string);
  return {at<const char16_t>(firstCharacter(s)), static_cast<std::size_t>(s.count)};
}

}  // namespace

std::u16string stringCharacters(Address string) { return std::u16string(charactersOf(string)); }

Address newString(std::u16string_view chars) { return makeString(chars, false); }

Address newStringOrNull(std::u16string_view chars) { return makeString(chars, true); }

Address newStringFromUtf16(const char16_t* chars, std::int32_t length) {
  // Null is refused even when the length is 0, and before a negative length is looked at.
  if (chars == nullptr) throwJava(newException(kernel().classes.nullPointerException));
  if (length < 0) throw ThrowRequest{ThrowableKind::kNegativeArraySizeException, nullptr};
  return newString({chars, static_cast<std::size_t>(length)});
}

std::optional<std::string> suiteText(Address string) {
  // Checked first because charactersOf reads through the address.
  if (string == 0) return std::nullopt;
  return system::utf16ToUtf8Exact(charactersOf(string));
}

std::u16string hostTextCharacters(std::string_view text) {
  return system::utf8ToUtf16Replacing(text);
}

Address newStringFromHostText(std::string_view text) { return newString(hostTextCharacters(text)); }

// A negative length means zero-terminated bytes. Decoding into native memory first leaves nothing
// that depends on bytes staying put during the allocation.
Address newStringFromUtf8(const std::uint8_t* bytes, std::int32_t length, bool className) {
  std::u16string chars =
      length < 0 ? decodeModifiedUtf8(reinterpret_cast<const char*>(bytes), className)
                 : decodeModifiedUtf8({bytes, static_cast<std::size_t>(length)}, false,
                                      className);
  return newString(chars);
}

// The new string holds n zero characters; n = 0 gives an empty string.
Address newStringOfLength(std::int32_t n) {
  if (n < 0) throw ThrowRequest{ThrowableKind::kNegativeArraySizeException, nullptr};
  return newString(std::u16string(static_cast<std::size_t>(n), u'\0'));
}

std::int32_t getStringUtf8(Address string, std::int32_t start, std::int32_t count,
                           std::uint8_t* buffer, std::int32_t capacity) {
  // The range is checked first because substr would silently shorten a count that runs past the
  // end, and a negative start would turn into a huge index.
  verifyStringRange(string, start, count);
  return encodeModifiedUtf8(charactersOf(string).substr(static_cast<std::size_t>(start),
                                                        static_cast<std::size_t>(count)),
                            buffer, capacity);
}

// Encodes the whole string without a check, so the string must not be null.
std::int32_t getStringLatin1(Address string, char* buffer, std::int32_t capacity) {
  return encodeLatin1(charactersOf(string), buffer, capacity);
}

std::int32_t getStringLatin1(Address string, std::int32_t start, std::int32_t count, char* buffer,
                             std::int32_t capacity) {
  // As in getStringUtf8, the check must precede the casts to unsigned sizes.
  verifyStringRange(string, start, count);
  return encodeLatin1(charactersOf(string).substr(static_cast<std::size_t>(start),
                                                  static_cast<std::size_t>(count)),
                      buffer, capacity);
}

}  // namespace brevanic::kernel
