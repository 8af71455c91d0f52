/*
 * Hands out room in a suite's data areas by growing a size per area and answering the old end as a
 * data reference.
 */
#include "compiler/codegen/data_areas.h"

#include "compiler/codegen/code_address.h"
#include "compiler/codegen/compile_errors.h"

namespace brevanic::codegen {

namespace {

uint32_t grow(uint32_t& size, uint64_t bytes, DataKind kind) {
  // The sum is 64-bit, so a huge request cannot wrap past the limit; a refused one leaves size
  // unchanged.
  if (size + bytes > kDataAreaLimit) throw CompilerOutOfMemoryError("data area larger than 4 MB");
  uint32_t start = size;
  size += uint32_t(bytes);
  return dataReference(kind, start);
}

}  // namespace

uint32_t DataAreas::allocateReferences(uint32_t count) {
  return grow(referenceBytes_, uint64_t(count) * 4, DataKind::Reference);
}

uint32_t DataAreas::allocateBytes(uint32_t count) {
  // Rounding keeps the next start word-aligned: 5 bytes take 8.
  return grow(byteBytes_, (uint64_t(count) + 3) & ~uint64_t(3), DataKind::Byte);
}

uint32_t DataAreas::setClassStateAreaSize(uint32_t size) {
  // This replaces the size instead of adding to it.
  if (size > kDataAreaLimit) throw CompilerOutOfMemoryError("data area larger than 4 MB");
  classStateBytes_ = size;
  return dataReference(DataKind::ClassState, 0);
}

}  // namespace brevanic::codegen
