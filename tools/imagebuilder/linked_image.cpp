/*
 * Reads a linked ELF file into memory, finds the image header through the symbol table, and
 * computes a CRC-32 over the loadable segments. The result goes into the header both in memory and
 * on disk. The same symbol lookup then turns the region-relative offsets of the listing into
 * absolute addresses. The patch comes before the listing, so an error in the listing leaves an
 * executable that already carries its identifier.
 */
#include "linked_image.h"

#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <vector>

#include "layout/image_header.h"
#include "symbols.h"

namespace brevanic::tools::image {

namespace {

struct Elf {
  std::vector<std::uint8_t> bytes;

  // Reads a little-endian word: bytes 78 56 34 12 give 0x12345678. A read past the end gives 0,
  // which the callers treat like any other value. The top byte is widened first so that its shift
  // does not reach a sign bit.
  std::uint32_t u32(std::size_t at) const {
    return at + 4 <= bytes.size() ? std::uint32_t(bytes[at] | bytes[at + 1] << 8 |
                                                  bytes[at + 2] << 16 | std::uint32_t(bytes[at + 3]) << 24)
                                  : 0;
  }
  std::uint16_t u16(std::size_t at) const {
    return at + 2 <= bytes.size() ? std::uint16_t(bytes[at] | bytes[at + 1] << 8) : 0;
  }

  struct Segment {
    std::uint32_t offset, vaddr, size;
  };
  // Walks the program headers, whose offset, entry size and count stand at 0x1C, 0x2A and 0x2C of
  // the ELF header. Only type 1 (PT_LOAD) counts, and size is the size in the file, so zero-filled
  // memory without file bytes is neither hashed nor found by fileOffset.
  std::vector<Segment> loadSegments() const {
    std::vector<Segment> segments;
    std::uint32_t phoff = u32(0x1C);
    for (unsigned i = 0; i < u16(0x2C); ++i) {
      std::size_t ph = phoff + std::size_t(i) * u16(0x2A);
      if (u32(ph) == 1 && u32(ph + 16) > 0) segments.push_back({u32(ph + 4), u32(ph + 8), u32(ph + 16)});
    }
    return segments;
  }

  // Returns the value of the first symbol with this name, searching each symbol table section in
  // turn; nullopt if there is none.
  std::optional<std::uint32_t> symbol(std::string_view name) const {
    std::uint32_t shoff = u32(0x20);
    unsigned shentsize = u16(0x2E);
    for (unsigned i = 0; i < u16(0x30); ++i) {
      std::size_t sh = shoff + std::size_t(i) * shentsize;
      if (u32(sh + 4) != 2) continue;  // SHT_SYMTAB
      // The link field of a symbol table section is the index of the section holding its names.
      std::size_t strtab = shoff + std::size_t(u32(sh + 24)) * shentsize;
      std::uint32_t strings = u32(strtab + 16), stringsSize = u32(strtab + 20);
      for (std::uint32_t s = u32(sh + 16); s + 16 <= u32(sh + 16) + u32(sh + 20); s += 16) {
        std::uint32_t nameAt = u32(s);
        if (nameAt >= stringsSize || strings + nameAt >= bytes.size()) continue;
        const char* text = reinterpret_cast<const char*>(&bytes[strings + nameAt]);
        // strnlen stops at the end of the file, so a name without a terminator is not read beyond
        // the buffer.
        if (name == std::string_view(text, strnlen(text, bytes.size() - strings - nameAt))) {
          return u32(s + 4);
        }
      }
    }
    return std::nullopt;
  }

  std::optional<std::size_t> fileOffset(std::uint32_t vaddr) const {
    for (const Segment& s : loadSegments()) {
      // With vaddr 0x8000, offset 0x1000 and size 0x200, address 0x8010 maps to 0x1010 and 0x8200
      // is outside. Comparing the difference avoids overflow in vaddr + size.
      if (vaddr >= s.vaddr && vaddr - s.vaddr < s.size) return s.offset + (vaddr - s.vaddr);
    }
    return std::nullopt;
  }
};

}  // namespace

bool finishLinkedImage(const std::string& elfPath, const std::string& listing, LinkedImage& result,
                       std::string& error) {
  Elf elf;
  {
    std::ifstream in(elfPath, std::ios::binary);
    if (!in) {
      error = "cannot read " + elfPath;
      return false;
    }
    elf.bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  // 0x34 is the size of a 32-bit ELF header; the two bytes after the magic select 32-bit and
  // little-endian.
  if (elf.bytes.size() < 0x34 || std::memcmp(elf.bytes.data(), "\x7f" "ELF\x01\x01", 6) != 0) {
    error = elfPath + " is not a 32-bit little-endian ELF file";
    return false;
  }
  auto header = elf.symbol(kHeaderSymbol);
  if (!header) {
    error = elfPath + " holds no class image";
    return false;
  }
  auto idAt = elf.fileOffset(*header + offsetof(kernel::ImageHeader, buildConstant));
  if (!idAt) {
    error = elfPath + ": the image header lies outside the loaded segments";
    return false;
  }
  // Clearing the old value makes a second run on a finished file arrive at the same identifier.
  for (int i = 0; i < 4; ++i) elf.bytes[*idAt + i] = 0;

  uLong crc = crc32(0, nullptr, 0);
  for (const Elf::Segment& s : elf.loadSegments()) {
    if (std::size_t(s.offset) + s.size > elf.bytes.size()) {
      error = elfPath + ": a segment lies outside the file";
      return false;
    }
    // The address goes into the hash in a fixed byte order, so moving a segment changes the
    // identifier even if its contents stay the same.
    std::uint8_t address[4] = {std::uint8_t(s.vaddr), std::uint8_t(s.vaddr >> 8),
                                std::uint8_t(s.vaddr >> 16), std::uint8_t(s.vaddr >> 24)};
    crc = crc32(crc, address, 4);
    crc = crc32(crc, &elf.bytes[s.offset], s.size);
  }
  result.buildId = std::uint32_t(crc);
  for (int i = 0; i < 4; ++i) elf.bytes[*idAt + i] = std::uint8_t(result.buildId >> (8 * i));

  // Opening for both input and output keeps the existing contents; only the four identifier bytes
  // are replaced.
  std::fstream out(elfPath, std::ios::binary | std::ios::in | std::ios::out);
  out.seekp(std::streamoff(*idAt));
  out.write(reinterpret_cast<const char*>(&elf.bytes[*idAt]), 4);
  if (!out) {
    error = "cannot write " + elfPath;
    return false;
  }

  std::istringstream lines(listing);
  std::string line;
  std::map<std::string, std::optional<std::uint32_t>> regions;
  result.listing.clear();
  while (std::getline(lines, line)) {
    unsigned offset = 0, size = 0;
    char region[64], symbol[1024], javaName[2048];
    // The offset is hexadecimal and the size decimal. Each width is one less than its buffer, to
    // leave room for the terminator. Lines that do not give five fields are dropped from the
    // result.
    if (std::sscanf(line.c_str(), "%63s %x %u %1023s %2047s", region, &offset, &size, symbol,
                    javaName) != 5) {
      continue;
    }
    auto found = regions.find(region);
    // Each region is looked up once and remembered, since a lookup scans the symbol table.
    if (found == regions.end()) found = regions.emplace(region, elf.symbol(region)).first;
    if (!found->second) {
      error = elfPath + " has no code region " + region;
      return false;
    }
    // A region at 0x8000 with offset 1c and size 32 gives "0000801c 0000803c"; the end is
    // exclusive.
    std::uint32_t start = *found->second + offset;
    char text[48];
    std::snprintf(text, sizeof text, "%08x %08x ", start, start + size);
    result.listing += text + std::string(symbol) + " " + javaName + "\n";
  }
  return true;
}

}  // namespace brevanic::tools::image
