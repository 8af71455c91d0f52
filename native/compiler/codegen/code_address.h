// Addresses of compiled code and suite data while compiling.
//
// Code is addressed by virtual code addresses, 0x40000000 + block × 8192 + offset; a back end
// maps them to real memory or to file blocks. Data of a suite is addressed by data
// references, 0x55000000 + kind × 0x400000 + offset (22-bit offset). A value whose top byte
// is not 0x55 is an ordinary absolute address.
#pragma once

#include <cstdint>

namespace brevanic::codegen {

inline constexpr uint32_t kCodeBase = 0x40000000;
inline constexpr uint32_t kBlockSize = 8192;
// Blocks land at addresses that agree with their virtual ones modulo a page (the image's code
// region and the code arena's slots start on a page), so the generator sees where code falls
// against the pages it runs on.
inline constexpr uint32_t kPageSize = 4096;

constexpr uint32_t codeAddress(uint32_t block, uint32_t offset) {
  return kCodeBase + block * kBlockSize + offset;
}
constexpr bool isVirtualCodeAddress(uint32_t address) {
  return address >= kCodeBase && address < 0x55000000;
}
constexpr uint32_t blockOf(uint32_t address) { return (address - kCodeBase) / kBlockSize; }
constexpr uint32_t offsetInBlock(uint32_t address) { return (address - kCodeBase) % kBlockSize; }
constexpr uint32_t blockStart(uint32_t address) { return address - offsetInBlock(address); }

enum class DataKind : uint32_t {
  Reference = 0,    // the suite's reference area
  Byte = 1,         // the suite's byte area
  ImageStatic = 2,  // the image's static-data area
  ClassState = 3,   // the class-state area
};

inline constexpr uint32_t kDataReferenceBase = 0x55000000;
inline constexpr uint32_t kDataAreaLimit = 0x400000;  // 4 MB per area, 22-bit offsets

constexpr uint32_t dataReference(DataKind kind, uint32_t offset) {
  return kDataReferenceBase + uint32_t(kind) * kDataAreaLimit + offset;
}
constexpr bool isDataReference(uint32_t value) { return value >> 24 == 0x55; }
constexpr DataKind dataKindOf(uint32_t reference) {
  return DataKind((reference - kDataReferenceBase) / kDataAreaLimit);
}
constexpr uint32_t dataOffsetOf(uint32_t reference) {
  return (reference - kDataReferenceBase) % kDataAreaLimit;
}

}  // namespace brevanic::codegen
