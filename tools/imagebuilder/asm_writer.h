#pragma once
// Writes GNU assembler text for ARM: sections, labels and data words whose values may be
// symbols, so the ordinary linker places the image and settles every cross reference.
#include <cstdint>
#include <string>
#include <string_view>

namespace brevanic::tools::image {

// A data word: a constant, or a symbol plus an offset.
struct Word {
  std::string symbol;  // empty: the constant alone
  std::int64_t value = 0;

  static Word constant(std::uint32_t v) { return {{}, v}; }
  static Word address(std::string_view symbol, std::int64_t offset = 0) {
    return {std::string(symbol), offset};
  }
  // 0 when the symbol is empty (a null reference).
  static Word reference(std::string_view symbol) { return {std::string(symbol), 0}; }
};

class AsmWriter {
 public:
  void section(std::string_view directive);  // ".text", ".data", ".bss"
  void align(unsigned bytes);
  void label(std::string_view symbol, bool global);
  void word(const Word& w);
  void word(std::uint32_t value) { word(Word::constant(value)); }
  void instruction(std::uint32_t encoding);     // .inst
  void instruction(std::string_view mnemonic);  // written as it stands
  void half(std::uint16_t value);
  void bytes(const std::uint8_t* data, std::size_t size);
  void space(std::uint32_t bytes);
  void raw(std::string_view line);

  const std::string& text() const { return out_; }

 private:
  std::string out_;
};

}  // namespace brevanic::tools::image
