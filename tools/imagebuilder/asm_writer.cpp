#include "asm_writer.h"

#include <cstdio>

namespace brevanic::tools::image {

namespace {
std::string hex(std::uint64_t v) {
  char buffer[24];
  std::snprintf(buffer, sizeof buffer, "0x%llx", static_cast<unsigned long long>(v));
  return buffer;
}
}  // namespace

void AsmWriter::section(std::string_view directive) {
  out_ += "\n\t";
  out_ += directive;
  out_ += '\n';
}

void AsmWriter::align(unsigned bytes) { out_ += "\t.balign " + std::to_string(bytes) + "\n"; }

void AsmWriter::label(std::string_view symbol, bool global) {
  if (global) {
    out_ += "\t.global ";
    out_ += symbol;
    out_ += '\n';
  }
  out_ += symbol;
  out_ += ":\n";
}

void AsmWriter::word(const Word& w) {
  out_ += "\t.word ";
  if (w.symbol.empty()) {
    out_ += hex(static_cast<std::uint32_t>(w.value));
  } else {
    out_ += w.symbol;
    if (w.value > 0) out_ += "+" + hex(w.value);
    if (w.value < 0) out_ += "-" + hex(-w.value);
  }
  out_ += '\n';
}

void AsmWriter::instruction(std::uint32_t encoding) { out_ += "\t.inst " + hex(encoding) + "\n"; }

void AsmWriter::instruction(std::string_view mnemonic) {
  out_ += '\t';
  out_ += mnemonic;
  out_ += '\n';
}

void AsmWriter::half(std::uint16_t value) { out_ += "\t.hword " + hex(value) + "\n"; }

void AsmWriter::bytes(const std::uint8_t* data, std::size_t size) {
  for (std::size_t i = 0; i < size; i += 16) {
    out_ += "\t.byte ";
    for (std::size_t j = i; j < size && j < i + 16; ++j) {
      if (j > i) out_ += ',';
      out_ += std::to_string(data[j]);
    }
    out_ += '\n';
  }
}

void AsmWriter::space(std::uint32_t bytes) {
  if (bytes) out_ += "\t.space " + std::to_string(bytes) + "\n";
}

void AsmWriter::raw(std::string_view line) {
  out_ += line;
  out_ += '\n';
}

}  // namespace brevanic::tools::image
