// Double.toString, Float.toString, Double.parseDouble and Float.parseFloat: the decimal
// converter on the value's bits. The raw-bit views of Double and Float are in
// raw_bits.S: they hand their argument words back unchanged.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "kernel/calls/native_call.h"
#include "kernel/strings/native_strings.h"
#include "lang/decimal_converter.h"

namespace k = brevanic::kernel;
namespace lang = brevanic::lang;

namespace {

k::Address newAsciiString(const std::string& text) {
  return k::newString(std::u16string(text.begin(), text.end()));
}

template <class Parse>
auto parseText(k::Address text, Parse parse) {
  if (text == 0) k::throwByCode(k::kErrorNullPointer);
  const std::u16string chars = k::stringCharacters(text);
  bool malformed = false;
  try {
    return parse(std::u16string_view(chars));
  } catch (const lang::NumberFormatError&) {
    malformed = true;
  } catch (const std::out_of_range&) {
  }
  // Thrown outside the handlers: making the exception allocates.
  if (malformed) k::throwNew("java/lang/NumberFormatException", nullptr);
  k::throwByCode(k::kErrorArrayIndexOutOfBounds);
}

}  // namespace

// @native java.lang.Double.toString (D)Ljava/lang/String;
extern "C" k::NativeResult brevanic_lang_doubleToString(k::NativeWords words) {
  return k::nativeCall<2>(words, [](const auto& args) -> k::Address {
    const std::uint64_t value = static_cast<std::uint64_t>(args.longAt(0));
    return newAsciiString(lang::doubleToString(value));
  });
}

// @native java.lang.Float.toString (F)Ljava/lang/String;
extern "C" k::NativeResult brevanic_lang_floatToString(k::NativeWords words) {
  return k::nativeCall<1>(words, [](const auto& args) -> k::Address {
    const std::uint32_t value = args.word(0);
    return newAsciiString(lang::floatToString(value));
  });
}

// @native java.lang.Double.parseDouble (Ljava/lang/String;)D
extern "C" k::NativeResult brevanic_lang_parseDouble(k::NativeWords words) {
  return k::nativeCall<1>(words, [](const auto& args) -> std::uint64_t {
    const k::Address text = args.referenceAt(0);
    return parseText(text, lang::parseDouble);
  });
}

// @native java.lang.Float.parseFloat (Ljava/lang/String;)F
extern "C" k::NativeResult brevanic_lang_parseFloat(k::NativeWords words) {
  return k::nativeCall<1>(words, [](const auto& args) -> std::uint32_t {
    const k::Address text = args.referenceAt(0);
    return parseText(text, lang::parseFloat);
  });
}
