// Conversions between UTF-16 and the byte encodings the native layer meets.
//
// The OPL_str_ functions are the system's own converters with their exact sizing rules; the
// others convert between UTF-16 and standard UTF-8 for the host (file names, standard error).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace brevanic::system {

// Writes at most capacity - 1 bytes and always terminates the result (nothing at all when the
// capacity is 0). Units 0 and above 255 become '?'. Answers count + 1, or -1 when the
// destination was too small for all of them.
int OPL_str_utf16ToLatin1(const char16_t* units, int count, char* destination, int capacity);

// Widens bytes up to the count or the first zero byte, one unit each; with no destination it
// only counts. Answers the number of units, or -1 when they do not fit the capacity (in bytes).
int OPL_str_asciiToUtf16(const char* bytes, int count, char16_t* destination, int capacity);

// Modified UTF-8 of each unit on its own (0 takes two bytes, surrogates three each), followed
// by a zero byte. Answers the bytes written including the zero, or -1 when they do not fit
// the capacity (then nothing is written); with no destination, the size needed.
int OPL_str_utf16ToUtf8(const char16_t* units, int count, char* destination, int capacity);

// Standard UTF-8; an unpaired surrogate becomes U+FFFD.
std::string utf16ToUtf8String(std::u16string_view text);

// Standard UTF-8, or nothing when the text holds an unpaired surrogate.
std::optional<std::string> utf16ToUtf8Exact(std::u16string_view text);

// UTF-16 of well-formed UTF-8, or nothing when the bytes are not well-formed.
std::optional<std::u16string> utf8ToUtf16Exact(std::string_view bytes);

// UTF-16 of UTF-8 that need not be well-formed: each stretch that is not becomes one U+FFFD,
// a stretch being a byte that cannot start a character or the longest start of a character
// that is cut short (by the end, or by a byte that cannot follow: an overlong form, a
// surrogate or a value past U+10FFFF is cut at the byte that makes it so). The bytes "\xF0\x9F"
// and "\xED\xA0\x80" are one U+FFFD and three. Nothing is refused or dropped.
std::u16string utf8ToUtf16Replacing(std::string_view bytes);

}  // namespace brevanic::system
