// Packed events: the 32-bit words in which keys, typed characters, pen input, rotation,
// media notifications and system requests travel from native code to class code.
//
// Bits 0-3 hold the type, the other 28 bits the payload; signed payloads (key codes,
// characters) are read back with an arithmetic shift right by 4. This header is the one
// definition of the format: the class side's constants (com.vorx.midp.PackedEvent) are
// generated from the `inline constexpr std::int32_t k...` lines below at build time, each
// name turned from kCamelCase into CAMEL_CASE. Keep every such line a plain integer literal.
#pragma once

#include <cstdint>

namespace brevanic::events {

// Types.
inline constexpr std::int32_t kPointerDragged = 0;
inline constexpr std::int32_t kPointerPressed = 1;
inline constexpr std::int32_t kPointerReleased = 2;
inline constexpr std::int32_t kKeyPressed = 3;
inline constexpr std::int32_t kKeyReleased = 4;
inline constexpr std::int32_t kStop = 6;  // the whole word is exactly 6
inline constexpr std::int32_t kMedia = 8;
inline constexpr std::int32_t kSystem = 9;
inline constexpr std::int32_t kCharTyped = 12;
// Generic events have one of the types 10, 11, 13, 14 and 15.
inline constexpr std::int32_t kGenericFirst = 10;
inline constexpr std::int32_t kGenericLast = 15;

inline constexpr std::int32_t kTypeMask = 0xF;
inline constexpr std::int32_t kPayloadShift = 4;
inline constexpr std::int32_t kPayloadMask = 0x0FFFFFFF;

// Pointer events: x in bits 19-31, y in bits 6-18, a 2-bit sub-code in bits 4-5.
inline constexpr std::int32_t kPointerXShift = 19;
inline constexpr std::int32_t kPointerYShift = 6;
inline constexpr std::int32_t kPointerCoordinateMask = 0x1FFF;
inline constexpr std::int32_t kPointerSubCodeShift = 4;
inline constexpr std::int32_t kPointerSubCodeMask = 3;
// The main window fills only 12 bits of y.
inline constexpr std::int32_t kWindowPointerYMask = 0xFFF;

// Media events: player slot in bits 28-31, event code in bits 24-27, value in bits 4-23.
inline constexpr std::int32_t kMediaSlotShift = 28;
inline constexpr std::int32_t kMediaCodeShift = 24;
inline constexpr std::int32_t kMediaFieldMask = 0xF;
inline constexpr std::int32_t kMediaValueMask = 0xFFFFF;

// System events, as whole words: code in bits 4-11, qualifier in bits 12-19, handler index
// in bits 20-31.
inline constexpr std::int32_t kShowTaskManager = 0x39;
inline constexpr std::int32_t kNextTask = 0x1039;
inline constexpr std::int32_t kPreviousTask = 0x2039;
inline constexpr std::int32_t kSystemHandler = 0x49;
inline constexpr std::int32_t kSystemHandlerIndexShift = 20;
inline constexpr std::int32_t kRefreshDisplay = 0x59;
inline constexpr std::int32_t kRotation0 = 0x69;
inline constexpr std::int32_t kRotation90 = 0x1069;
inline constexpr std::int32_t kRotation180 = 0x2069;
inline constexpr std::int32_t kRotation270 = 0x3069;
inline constexpr std::int32_t kSystemCodeShift = 4;
inline constexpr std::int32_t kSystemCodeMask = 0xFF;
inline constexpr std::int32_t kSystemQualifierShift = 12;
inline constexpr std::int32_t kSystemQualifierMask = 0xFF;
inline constexpr std::int32_t kSystemCodeRotation = 6;

// Never an event: the native posting entry takes it as the shutdown request, and taking
// from an empty queue answers it.
inline constexpr std::int32_t kNoEvent = -1;

// The event queue: a ring of 256 ints of which 255 are usable (one slot always stays free).
inline constexpr std::int32_t kQueueSlots = 256;
inline constexpr std::int32_t kQueueIndexMask = 0xFF;

// Packing, as the main window and the class side's posting routines do it.
constexpr std::int32_t type(std::int32_t word) { return word & kTypeMask; }
constexpr std::int32_t signedPayload(std::int32_t word) { return word >> kPayloadShift; }

constexpr std::int32_t withPayload(std::int32_t type, std::int32_t payload) {
  return static_cast<std::int32_t>((static_cast<std::uint32_t>(payload & kPayloadMask)
                                    << kPayloadShift) | static_cast<std::uint32_t>(type));
}
constexpr std::int32_t keyPressed(std::int32_t code) { return withPayload(kKeyPressed, code); }
constexpr std::int32_t keyReleased(std::int32_t code) { return withPayload(kKeyReleased, code); }
constexpr std::int32_t charTyped(std::int32_t character) {
  return withPayload(kCharTyped, character);
}

constexpr std::int32_t pointer(std::int32_t type, std::int32_t x, std::int32_t y,
                               std::int32_t subCode = 0) {
  return static_cast<std::int32_t>(
      (static_cast<std::uint32_t>(x & kPointerCoordinateMask) << kPointerXShift) |
      (static_cast<std::uint32_t>(y & kPointerCoordinateMask) << kPointerYShift) |
      (static_cast<std::uint32_t>(subCode & kPointerSubCodeMask) << kPointerSubCodeShift) |
      static_cast<std::uint32_t>(type));
}
constexpr std::int32_t pointerX(std::int32_t word) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(word) >> kPointerXShift);
}
constexpr std::int32_t pointerY(std::int32_t word) {
  return (word >> kPointerYShift) & kPointerCoordinateMask;
}

constexpr std::int32_t media(std::int32_t slot, std::int32_t code, std::int32_t value) {
  return static_cast<std::int32_t>(
      (static_cast<std::uint32_t>(slot & kMediaFieldMask) << kMediaSlotShift) |
      (static_cast<std::uint32_t>(code & kMediaFieldMask) << kMediaCodeShift) |
      (static_cast<std::uint32_t>(value & kMediaValueMask) << kPayloadShift) |
      static_cast<std::uint32_t>(kMedia));
}

// Rotation to index 0-3 (0, 90, 180, 270 degrees).
constexpr std::int32_t rotation(std::int32_t index) {
  return kRotation0 + ((index & 3) << kSystemQualifierShift);
}
constexpr std::int32_t systemHandler(std::int32_t index) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(kSystemHandler) |
                                   (static_cast<std::uint32_t>(index) << kSystemHandlerIndexShift));
}

static_assert(keyPressed(-1) == static_cast<std::int32_t>(0xFFFFFFF3));
static_assert(rotation(3) == kRotation270 && rotation(1) == kRotation90);
static_assert(pointer(kPointerDragged, 8192, 0) == 0);

}  // namespace brevanic::events
