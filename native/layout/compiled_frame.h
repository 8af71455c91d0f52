// Frames of compiled methods and their exception tables, as the code generator builds them
// and exception dispatch, stack traces and the collector read them.
//
// A frame pointer F is the caller's stack pointer at the call (the stack is full
// descending). Below it:
//   F - 4    return address into the caller
//   F - 8    method word (below)
//   F - 12   caller's frame pointer; 0 in the outermost frame of a stretch
//   F - 16 ... F - 36  the saved callee registers, r4 at the lowest address, at most six;
//            a method saving fewer has no frame words, so its save area ends at its sp:
//            the save area is [max(F - 36, sp at the call), F - 12)
#pragma once

#include <cstdint>

namespace brevanic::kernel {

inline constexpr int kFrameReturnAddress = -4;
inline constexpr int kFrameMethodWord = -8;
inline constexpr int kFrameCallerFrame = -12;
inline constexpr unsigned kCalleeSavedCount = 6;  // r4-r9

// Method word: the exception table's address with bit 0 set, bit 1 too when the method
// is synchronized (then r4 holds the locked object for the whole body); 2 for a
// synchronized method without a table; any other method stores its entry sp (word
// aligned, so neither bit is set).
inline constexpr std::uint32_t kMethodWordHasTable = 1;
inline constexpr std::uint32_t kMethodWordSynchronized = 2;
inline constexpr std::uint32_t kMethodWordTableMask = ~std::uint32_t{3};

// One entry of a method's exception table. The table ends with an entry whose start,
// with bit 0 cleared, is 0. Entries are tried in order; the first match wins.
struct ExceptionTableEntry {
  std::uint32_t start;       // first code address covered
  std::uint32_t end;         // first code address no longer covered
  std::uint32_t handler;     // code address of the handler
  std::uint32_t catchClass;  // ClassRecord, or 0 for any exception
};
static_assert(sizeof(ExceptionTableEntry) == 16);

inline bool endsTable(const ExceptionTableEntry& entry) { return (entry.start & ~1u) == 0; }

}  // namespace brevanic::kernel
