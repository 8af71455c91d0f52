// Text conversions between Java's UTF-16 characters and the byte forms natives use:
// modified UTF-8 (zero as two bytes, no four-byte forms) and Latin-1.
//
// Pure functions over caller memory; the heap-facing forms are kernel/strings/native_strings.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace brevanic::kernel {

// Decodes modified UTF-8. A byte below 0x80 is one character, 0x80-0xDF starts a two-byte
// sequence, 0xE0 and up a three-byte one. Decoding stops at the end of `bytes` or at a zero
// byte when `terminated`; a sequence cut short by either becomes U+FFFD and never reads
// past it. With `className`, '/' reads as '.'.
std::u16string decodeModifiedUtf8(std::span<const std::uint8_t> bytes, bool terminated,
                                  bool className);

// The characters of a zero-terminated byte string, decoded as above.
std::u16string decodeModifiedUtf8(const char* terminated, bool className);

// The characters of the bytes as above: the names the compiler keeps as class files spell
// them, and the texts made of them, as they become Java strings.
std::u16string decodeModifiedUtf8(std::string_view bytes);

// Decodes modified UTF-8 as class files and name tables must hold it: no zero byte, no
// four-byte form, every continuation byte 10xxxxxx. False for bytes that are not so; `out`
// may be null to check only.
bool decodeWellFormedModifiedUtf8(std::string_view bytes, std::u16string* out);

// Writes `chars` as modified UTF-8 and a terminating zero into `buffer` of `capacity`
// bytes. Answers the bytes written plus 1; -1 when a character would not fit together
// with the zero (the characters that fit are kept, then the zero). With capacity 0
// nothing is written (`buffer` may be null) and the answer is the size needed.
std::int32_t encodeModifiedUtf8(std::u16string_view chars, std::uint8_t* buffer,
                                std::int32_t capacity);

// Writes up to capacity - 1 characters as Latin-1 (characters outside 1..255 as '?') and a
// terminating zero. Answers length + 1, or -1 when the text was cut. With no buffer or
// capacity 0 nothing is written and the answer is length + 1.
std::int32_t encodeLatin1(std::u16string_view chars, char* buffer, std::int32_t capacity);

}  // namespace brevanic::kernel
