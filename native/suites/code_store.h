#pragma once
// The compiled-code store: a compiled suite kept in a file, read back at a later launch of
// the same build of the runtime. Layout (words big-endian):
//
//   0  magic 0xCAFEB00B
//   4  build word A: the image's build identifier
//   8  build word B: the address of the image's descriptor (header + 16)
//  12  caller word: chosen by the writer's caller and expected by the reader's (suites: 0)
//  16  CRC-32 of every byte from 28 to the end
//  20  0x00002000, the code block size
//  24  trailer offset
//  28  body: one raw deflate stream of the suite (code blocks, relocations, call sites,
//      symbols, class layouts, strings, static sizes; little-endian inside)
//      trailer: the body's inflated length, its count of code blocks, 0
//
// The store is a cache: a store that is missing, cut short, damaged or made by another build
// is refused with its reason and the suite is compiled again from its archive.
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "suites/compiled_suite.h"

namespace brevanic::suites {

inline constexpr std::uint32_t kStoreMagic = 0xCAFEB00B;
inline constexpr std::uint32_t kStoreHeaderBytes = 28;

struct StoreHeader {
  std::uint32_t buildA = 0;
  std::uint32_t buildB = 0;
  std::uint32_t caller = 0;
};

// Why a store was refused, as the reader's exception gives it: 1 a wrong magic number, 2 the
// store of another build, 3 another caller; 0 a store cut short or damaged (read as missing).
class StoreError : public std::runtime_error {
 public:
  StoreError(int reason, const std::string& message) : std::runtime_error(message), reason_(reason) {}
  int reason() const { return reason_; }

 private:
  int reason_;
};

std::vector<std::uint8_t> writeStore(const CompiledSuite& suite, const StoreHeader& header);
// The store of a body in its serial form (what writeStore deflates and wraps).
std::vector<std::uint8_t> wrapStoreBody(std::span<const std::uint8_t> body, const StoreHeader& header);

// Reads a whole store. Every count, size, offset and id is checked against the bytes that
// hold it and against the suite (checkCompiledSuite) before it is used; throws StoreError.
CompiledSuite readStore(std::span<const std::uint8_t> file, const StoreHeader& expected);

// Writes the store to path as a whole: under path + ".tmp" first, flushed to the disk, then
// renamed, so a store is either complete or absent. Throws StoreError (reason 0) with the
// system's reason when the file cannot be written.
void saveStore(const std::string& path, const std::vector<std::uint8_t>& bytes);
// The file's bytes; StoreError reason 0 "store missing" when it cannot be read.
std::vector<std::uint8_t> loadStoreFile(const std::string& path);

}  // namespace brevanic::suites
