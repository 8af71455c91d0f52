// The data areas of a suite being compiled, addressed by data references: the reference
// area (kind 0), the byte area (kind 1) and the class-state area (kind 3). Each holds at most
// 4 MB; passing that raises CompilerOutOfMemoryError.
#pragma once

#include <cstdint>

namespace brevanic::codegen {

class DataAreas {
 public:
  // Room for count references; answers 0x55000000 + the area's old size.
  uint32_t allocateReferences(uint32_t count);
  // Room for count bytes (rounded up to 4); answers 0x55400000 + the area's old size.
  uint32_t allocateBytes(uint32_t count);
  // Sizes the class-state area; answers 0x55C00000.
  uint32_t setClassStateAreaSize(uint32_t size);

  uint32_t referenceAreaSize() const { return referenceBytes_; }
  uint32_t byteAreaSize() const { return byteBytes_; }
  uint32_t classStateAreaSize() const { return classStateBytes_; }

 private:
  uint32_t referenceBytes_ = 0;
  uint32_t byteBytes_ = 0;
  uint32_t classStateBytes_ = 0;
};

}  // namespace brevanic::codegen
