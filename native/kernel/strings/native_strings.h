// Java strings for natives: reading their characters, making new ones from UTF-16,
// modified UTF-8, host text or Latin-1, and writing them into native buffers.
//
// Everything here runs on the VM thread. Functions that allocate may run the collector;
// they keep their own intermediate objects as handles.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "layout/memory_words.h"

namespace brevanic::kernel {

// A copy of the string's characters (its count from its first character).
std::u16string stringCharacters(Address string);

// The one way a text a suite handed over (a URL, a host, a number, a name) crosses into
// native code: standard UTF-8, a surrogate pair as its four bytes; nothing for a null
// string or one that holds an unpaired surrogate, which the native then refuses before it
// acts. The class side checked the text already (com.vorx.util.SuiteText).
std::optional<std::string> suiteText(Address string);

// The characters of a text of the host: a command-line argument, a property's value, and every
// native message or other text of the host that becomes a Java String (paths, file names,
// system error texts). Standard UTF-8, a four-byte sequence as its surrogate pair, a zero byte
// as U+0000. Bytes that are not well-formed never refuse or lose the text: each stretch of them
// becomes one U+FFFD (system::utf8ToUtf16Replacing), the rest is kept. Arguments and registry
// values are checked for UTF-8 where they are kept, so this matters for paths and messages.
std::u16string hostTextCharacters(std::string_view text);
// A new String of hostTextCharacters(text).
Address newStringFromHostText(std::string_view text);

// A new String holding a copy of `chars`. Throws the preallocated OutOfMemoryError when
// memory is exhausted.
Address newString(std::u16string_view chars);
// As newString, but 0 when memory is short.
Address newStringOrNull(std::u16string_view chars);

// From `length` UTF-16 characters: null characters throw NullPointerException, a negative
// length NegativeArraySizeException.
Address newStringFromUtf16(const char16_t* chars, std::int32_t length);
// From modified UTF-8 (kernel/strings/modified_utf8.h), the text of class files; length -1 reads up to a terminating zero.
// With `className`, '/' becomes '.'.
Address newStringFromUtf8(const std::uint8_t* bytes, std::int32_t length, bool className);
// A string of n zero characters.
Address newStringOfLength(std::int32_t n);

// Characters [start, start + count) of the string as modified UTF-8 with a terminating
// zero, as encodeModifiedUtf8 answers. A range outside the string is the fatal error
// "Bad offset/index of string".
std::int32_t getStringUtf8(Address string, std::int32_t start, std::int32_t count,
                           std::uint8_t* buffer, std::int32_t capacity);
// The whole string as Latin-1, as encodeLatin1 answers.
std::int32_t getStringLatin1(Address string, char* buffer, std::int32_t capacity);
// Characters [start, start + count) as Latin-1; a range outside the string is the fatal
// error "Bad offset/index of string".
std::int32_t getStringLatin1(Address string, std::int32_t start, std::int32_t count, char* buffer,
                             std::int32_t capacity);

}  // namespace brevanic::kernel
