// The code sink: everything the generator produces (instructions, literal words, branch
// targets, call-site entries) goes through it. A back end decides where the bytes end up
// and how targets that are not known yet are settled.
#pragma once

#include <cstddef>
#include <cstdint>

#include "compiler/codegen/target.h"

namespace brevanic::codegen {

class CodeSink {
 public:
  virtual ~CodeSink() = default;

  // Opens room for code and answers its start (a virtual code address). Room of wanted bytes
  // when it fits in the rest of the current block, else the rest of the block when that
  // holds minimum, else the next block. An open reservation that was never committed is
  // rolled back first: everything recorded for its locations is dropped.
  virtual uint32_t reserve(uint32_t wanted, uint32_t minimum) = 0;
  // End of the open room.
  virtual uint32_t limit() const = 0;
  // Closes the open room at end; the next room starts at end rounded up to 4.
  virtual void commit(uint32_t end) = 0;

  // Takes back everything from start on (a method compiled there being given up): its code,
  // and the relocations and call sites recorded for it; the next room starts at start. Rolls
  // an open room back too.
  virtual void rewind(uint32_t start) = 0;
  // Room of exactly size bytes, committed at once, for what is written after a method's
  // code (exception tables, code maps); 0 when size exceeds a block. No room may be open.
  virtual uint32_t allocate(uint32_t size) = 0;

  virtual void writeWord(uint32_t location, uint32_t value) = 0;
  virtual void writeHalf(uint32_t location, uint16_t value) = 0;
  virtual void writeByte(uint32_t location, uint8_t value) = 0;
  // Size 1, 2 or 4; any other size stops the VM ("writeData, size not supported: ").
  void writeData(uint32_t location, uint32_t value, uint32_t size);
  virtual uint32_t readWord(uint32_t location) const = 0;

  // A branch (5-bit branch code: condition << 1 | link) from location to target, encoded
  // when the back end can, else left for it to settle.
  virtual void writeBranch(uint32_t location, uint8_t branchCode, const Target& target) = 0;
  // Literal words: a code address, a data address, an object reference (class record,
  // string, other image object), each as a 32-bit target word.
  virtual void writeCodeAddress(uint32_t location, const Target& target) = 0;
  virtual void writeDataAddress(uint32_t location, const Target& target) = 0;
  virtual void writeReference(uint32_t location, const Target& target) = 0;
  // Whether a direct branch at location reaches target; false sends the branch through a
  // far-target stub. A back end that leaves targets to the linker answers true.
  virtual bool reaches(uint32_t location, const Target& target) const = 0;

  // Call-site reference masks: the mask words (31 bits each) of the call returning to
  // returnAddress.
  virtual void addCallSite(uint32_t returnAddress, const uint32_t* maskWords, size_t count) = 0;

  // Symbols: positive ids for method entries and registered objects; a value (virtual code
  // address, data reference or absolute address) is set once.
  virtual uint32_t newSymbol() = 0;
  virtual void setSymbolValue(uint32_t id, uint32_t value) = 0;
};

}  // namespace brevanic::codegen
