#pragma once
// Signature values: a method descriptor (or a field type) packed into 4-bit codes, two to a
// byte, the first code of each byte in its low nibble: one code per parameter, then the
// return type, then kEnd unless the return type is void. A class other than the well-known
// ones is kEscape followed by its 16-bit class index: three nibbles, most significant first,
// when the index is below 0xF00, else a second kEscape and four nibbles. When at most three
// codes remain without kEnd the value is 0xF000 + codes (first in bits 0-3); otherwise the
// packed bytes are an entry of the signature table.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "compiler/core/error.h"
#include "compiler/names/name_table.h"

namespace brevanic::compiler::names {

enum SigCode : std::uint8_t {
  kEnd = 0,
  kBoolean = 1,
  kByte = 2,
  kChar = 3,
  kShort = 4,
  kInt = 5,
  kLong = 6,
  kFloat = 7,
  kDouble = 8,
  kVoid = 9,
  kObject = 10,      // java.lang.Object
  kString = 11,      // java.lang.String
  kIntArray = 12,    // [I
  kByteArray = 13,   // [B
  kCharArray = 14,   // [C
  kEscape = 15,      // a class index follows
};

// Class indexes of the class tables (image classes position + 16, run-time classes -1, -2 ...),
// as the loader hands them out.
using ClassIndex = std::int16_t;
inline constexpr ClassIndex kBadClassIndex = -32768;

// Names classes by index and hands out indexes for names (making placeholders as needed).
class ClassIndexer {
 public:
  virtual ~ClassIndexer() = default;
  // The index of the class with this dotted name ("java.lang.String", "[I",
  // "[Ljava.lang.Object;"), creating a placeholder when it is not known yet.
  virtual ClassIndex classIndex(std::string_view dottedName) = 0;
  // The dotted name of the class with this index, or empty when the index names no class.
  virtual std::string_view classNameAt(ClassIndex index) const = 0;
};

// Packs a checked descriptor ('/' or '.' separators) into codes, one code per array element.
std::vector<std::uint8_t> packDescriptor(std::string_view descriptor, ClassIndexer& classes);

// The signature value of packed codes, looking them up in (and, when add is set, adding them
// to) the signature table; 0 when absent and not added.
NameValue signatureValue(std::span<const std::uint8_t> codes, NameTable& signatures, bool add);

// Both steps at once.
NameValue packSignature(std::string_view descriptor, ClassIndexer& classes, NameTable& signatures,
                        bool add = true);

// One element of an unpacked signature.
struct SigElement {
  enum class Kind { Primitive, Void, Class, End };
  Kind kind = Kind::End;
  char letter = 0;           // Primitive: the descriptor letter (Z B C S I J F D)
  ClassIndex classIndex = 0;  // Class given by index (when wellKnown is empty)
  std::string_view wellKnown;  // Class given by its code: its dotted name
};

// Reads a signature value element by element: parameters, the return type, then End.
class SignatureReader {
 public:
  SignatureReader(NameValue value, const NameTable& signatures);
  // False when the value names nothing.
  bool valid() const { return valid_; }
  SigElement next();

 private:
  int nibble();
  std::vector<std::uint8_t> codes_;
  std::size_t pos_ = 0;
  bool valid_ = false;
  bool done_ = false;
};

// The descriptor a signature value stands for, classes in dotted form: "(I[Ljava.lang.String;)V".
// An array class is written as its own name, any other class as "L" + name + ";"; an index
// that names no class gives "Lcom.vorx.UNKNOWN_CLASS;", the index -32768 "Lcom.vorx.BAD_CLASS;".
std::string descriptorOf(NameValue signature, const NameTable& signatures,
                         const ClassIndexer& classes);

// Field type values: 0..15 primitive codes by descriptor letter (low two bits log2 of the
// size), anything else the class index of a reference type.
inline constexpr std::uint16_t kTypeBoolean = 4, kTypeChar = 5, kTypeFloat = 6, kTypeDouble = 7,
                               kTypeByte = 8, kTypeShort = 9, kTypeInt = 10, kTypeLong = 11;
inline bool isPrimitiveType(std::uint16_t typeValue) { return typeValue < 16; }
// The type value of a primitive descriptor letter, or 0.
std::uint16_t primitiveType(char letter);
// The byte size of a field of this type value (references 4).
inline unsigned fieldSize(std::uint16_t typeValue) {
  return isPrimitiveType(typeValue) ? 1u << (typeValue & 3) : 4u;
}

}  // namespace brevanic::compiler::names
