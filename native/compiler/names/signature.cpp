/*
 * Converts descriptors to 16-bit signature values and back, by way of a list of 4-bit codes.
 * Packing parses each type into codes, asking the ClassIndexer about classes without a code of
 * their own, then puts up to three codes in the value itself and sends longer lists to the
 * signature NameTable as bytes. SignatureReader rebuilds a code list from either form and hands
 * out one element at a time, which descriptorOf joins into text.
 */
#include "compiler/names/signature.h"

#include <string>

namespace brevanic::compiler::names {

namespace {

std::uint8_t primitiveCode(char c) {
  switch (c) {
    case 'Z': return kBoolean;
    case 'B': return kByte;
    case 'C': return kChar;
    case 'S': return kShort;
    case 'I': return kInt;
    case 'J': return kLong;
    case 'F': return kFloat;
    case 'D': return kDouble;
    case 'V': return kVoid;
  }
  return kEnd;
}

// Indexed by SigCode, so the order must follow the enum: kInt is 5 and gives 'I'.
constexpr char kLetters[] = "?ZBCSIJFDV";

std::string dotted(std::string_view name) {
  std::string s(name);
  for (char& c : s)
    if (c == '/') c = '.';
  return s;
}

// Emits the codes of the type starting at descriptor[pos]; pos moves past it.
void packType(std::string_view d, std::size_t& pos, ClassIndexer& classes,
              std::vector<std::uint8_t>& codes) {
  std::size_t start = pos;
  while (pos < d.size() && d[pos] == '[') ++pos;
  if (pos >= d.size()) fail(ErrorKind::Error, "bad descriptor");
  std::size_t end;
  if (d[pos] == 'L') {
    end = d.find(';', pos);
    if (end == std::string_view::npos) fail(ErrorKind::Error, "bad descriptor");
    ++end;
  } else {
    end = pos + 1;
  }
  std::string_view type = d.substr(start, end - start);
  pos = end;
  // Array and class types have at least two characters, so only a lone letter is looked up as a
  // primitive or void.
  if (type.size() == 1) {
    std::uint8_t code = primitiveCode(type[0]);
    if (code == kEnd) fail(ErrorKind::Error, "bad descriptor");
    codes.push_back(code);
    return;
  }
  // Arrays keep their brackets and element form, other classes lose the L and the semicolon:
  // Ljava/lang/String; becomes java.lang.String, but [Ljava/lang/String; becomes
  // [Ljava.lang.String;.
  std::string name = type[0] == '[' ? dotted(type) : dotted(type.substr(1, type.size() - 2));
  if (name == "java.lang.Object") return codes.push_back(kObject);
  if (name == "java.lang.String") return codes.push_back(kString);
  if (name == "[I") return codes.push_back(kIntArray);
  if (name == "[B") return codes.push_back(kByteArray);
  if (name == "[C") return codes.push_back(kCharArray);
  // Run-time class indexes are negative; as unsigned, -1 is 0xFFFF and takes the long form below.
  auto index = static_cast<std::uint16_t>(classes.classIndex(name));
  codes.push_back(kEscape);
  // Below 0xF00 the first nibble is at most 14, so it can't be taken for a second kEscape: 0x123
  // gives 15, 1, 2, 3.
  if (index < 0xF00) {
    for (int shift = 8; shift >= 0; shift -= 4) codes.push_back(index >> shift & 0xF);
  } else {
    codes.push_back(kEscape);
    for (int shift = 12; shift >= 0; shift -= 4) codes.push_back(index >> shift & 0xF);
  }
}

// Undoes the packing in signatureValue; an odd code count comes back with one extra 0, which reads
// as kEnd.
std::vector<std::uint8_t> unpackBytes(std::span<const std::uint8_t> bytes) {
  std::vector<std::uint8_t> codes;
  codes.reserve(bytes.size() * 2);
  for (std::uint8_t b : bytes) {
    codes.push_back(b & 0xF);
    codes.push_back(b >> 4);
  }
  return codes;
}

}  // namespace

std::uint16_t primitiveType(char letter) {
  switch (letter) {
    case 'Z': return kTypeBoolean;
    case 'C': return kTypeChar;
    case 'F': return kTypeFloat;
    case 'D': return kTypeDouble;
    case 'B': return kTypeByte;
    case 'S': return kTypeShort;
    case 'I': return kTypeInt;
    case 'J': return kTypeLong;
  }
  return 0;
}

std::vector<std::uint8_t> packDescriptor(std::string_view d, ClassIndexer& classes) {
  std::vector<std::uint8_t> codes;
  std::size_t pos = 0;
  if (!d.empty() && d[0] == '(') {
    pos = 1;
    while (pos < d.size() && d[pos] != ')') packType(d, pos, classes, codes);
    if (pos >= d.size()) fail(ErrorKind::Error, "bad descriptor");
    ++pos;
  }
  packType(d, pos, classes, codes);
  if (pos != d.size()) fail(ErrorKind::Error, "bad descriptor");
  if (codes.back() != kVoid) codes.push_back(kEnd);
  return codes;
}

NameValue signatureValue(std::span<const std::uint8_t> codes, NameTable& signatures, bool add) {
  std::size_t n = codes.size();
  if (n > 0 && codes[n - 1] == kEnd) --n;
  // Three codes fill the 12 bits under 0xF000: (II)V is 5, 5, 9, giving 0xF955. A class index
  // needs at least four codes, so a signature with one goes to the table.
  if (n >= 1 && n <= 3) {
    NameValue v = kInlineSignatureBase;
    for (std::size_t i = 0; i < n; ++i) v |= codes[i] << (4 * i);
    return v;
  }
  // Rounded up and zeroed, so codes can be ORed in: (III)V is 5, 5, 5, 9, stored as 0x55 0x95.
  std::vector<std::uint8_t> bytes((codes.size() + 1) / 2);
  for (std::size_t i = 0; i < codes.size(); ++i) bytes[i / 2] |= codes[i] << (i % 2 ? 4 : 0);
  return signatures.findOrAdd(bytes, add);
}

NameValue packSignature(std::string_view descriptor, ClassIndexer& classes, NameTable& signatures,
                        bool add) {
  // With add false the signature table gains nothing, but the ClassIndexer may still create
  // placeholders for classes it does not know.
  return signatureValue(packDescriptor(descriptor, classes), signatures, add);
}

SignatureReader::SignatureReader(NameValue value, const NameTable& signatures) {
  if (value >= kInlineSignatureBase) {
    for (int i = 0; i < 3; ++i) {
      std::uint8_t c = value >> (4 * i) & 0xF;
      if (c == kEnd) break;
      codes_.push_back(c);
    }
    // 0xF000 itself holds no codes and names nothing.
    valid_ = !codes_.empty();
    if (valid_ && codes_.back() != kVoid) codes_.push_back(kEnd);
    return;
  }
  if (auto bytes = signatures.name(value)) {
    codes_ = unpackBytes(*bytes);
    valid_ = true;
  }
}

int SignatureReader::nibble() { return pos_ < codes_.size() ? codes_[pos_++] : -1; }

SigElement SignatureReader::next() {
  SigElement e;
  if (done_) return e;
  int c = nibble();
  switch (c) {
    case -1:
    case kEnd:
      done_ = true;
      return e;
    case kVoid:
      done_ = true;
      e.kind = SigElement::Kind::Void;
      e.letter = 'V';
      return e;
    case kObject: e.wellKnown = "java.lang.Object"; break;
    case kString: e.wellKnown = "java.lang.String"; break;
    case kIntArray: e.wellKnown = "[I"; break;
    case kByteArray: e.wellKnown = "[B"; break;
    case kCharArray: e.wellKnown = "[C"; break;
    case kEscape: {
      int first = nibble();
      if (first < 0) {
        done_ = true;
        return e;
      }
      int digits = 2;
      std::uint32_t index = first;
      // A first digit of 15 marks the long form, whose four digits all follow; otherwise that
      // digit is the top one and two remain.
      if (first == kEscape) {
        index = 0;
        digits = 4;
      }
      for (int i = 0; i < digits; ++i) {
        int d = nibble();
        if (d < 0) {
          done_ = true;
          return SigElement{};
        }
        index = index << 4 | d;
      }
      // Goes back through 16 bits to signed, so 0xFFFF becomes -1 again.
      e.classIndex = static_cast<ClassIndex>(static_cast<std::uint16_t>(index));
      break;
    }
    default:
      e.kind = SigElement::Kind::Primitive;
      e.letter = kLetters[c];
      return e;
  }
  e.kind = SigElement::Kind::Class;
  return e;
}

std::string descriptorOf(NameValue signature, const NameTable& signatures,
                         const ClassIndexer& classes) {
  SignatureReader reader(signature, signatures);
  std::vector<std::string> parts;
  for (SigElement e = reader.next(); e.kind != SigElement::Kind::End; e = reader.next()) {
    std::string part;
    if (e.kind != SigElement::Kind::Class) {
      part = e.letter;
    } else {
      std::string_view name = e.wellKnown;
      if (name.empty()) {
        if (e.classIndex == kBadClassIndex) {
          parts.push_back("Lcom.vorx.BAD_CLASS;");
          continue;
        }
        name = classes.classNameAt(e.classIndex);
        if (name.empty()) {
          parts.push_back("Lcom.vorx.UNKNOWN_CLASS;");
          continue;
        }
      }
      part = name[0] == '[' ? std::string(name) : "L" + std::string(name) + ";";
    }
    parts.push_back(std::move(part));
  }
  if (parts.empty()) return {};
  std::string out = "(";
  // The last element is taken as the return type, so a field type alone comes out behind empty
  // parentheses, as in ()I.
  for (std::size_t i = 0; i + 1 < parts.size(); ++i) out += parts[i];
  return out + ")" + parts.back();
}

}  // namespace brevanic::compiler::names
