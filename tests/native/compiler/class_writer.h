#pragma once
// A small class-file writer for tests: builds well-formed class files that single cases then
// break in one place.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace brevanic::compiler::testing {

struct Bytes {
  std::vector<std::uint8_t> b;
  Bytes& u1(unsigned v) { b.push_back(v & 0xFF); return *this; }
  Bytes& u2(unsigned v) { return u1(v >> 8).u1(v); }
  Bytes& u4(std::uint32_t v) { return u2(v >> 16).u2(v); }
  Bytes& raw(const std::vector<std::uint8_t>& v) { b.insert(b.end(), v.begin(), v.end()); return *this; }
};

struct Attribute {
  std::uint16_t name;
  std::vector<std::uint8_t> body;
  std::int64_t lengthDelta = 0;  // added to the written length
};

struct Member {
  std::uint16_t flags, name, descriptor;
  std::vector<Attribute> attributes;
};

struct Handler {
  std::uint16_t start, end, handler, catchType;
};

class ClassWriter {
 public:
  // A class `name` (internal form) extending `super` (0 for none).
  explicit ClassWriter(std::string_view name = "A", std::string_view super = "java/lang/Object");

  std::uint16_t utf8(std::string_view s);
  std::uint16_t cls(std::string_view internalName);
  std::uint16_t string(std::string_view s);
  std::uint16_t integer(std::int32_t v);
  std::uint16_t floating(float v);
  std::uint16_t longValue(std::int64_t v);
  std::uint16_t doubleValue(double v);
  std::uint16_t nameAndType(std::string_view name, std::string_view descriptor);
  std::uint16_t fieldref(std::string_view cls, std::string_view name, std::string_view descriptor);
  std::uint16_t methodref(std::string_view cls, std::string_view name, std::string_view descriptor);
  // An entry written as given (tag and body), taking `slots` pool slots.
  std::uint16_t rawEntry(std::vector<std::uint8_t> bytes, int slots = 1);

  Member& field(std::uint16_t flags, std::string_view name, std::string_view descriptor);
  Member& method(std::uint16_t flags, std::string_view name, std::string_view descriptor);
  // A method with a Code attribute.
  Member& method(std::uint16_t flags, std::string_view name, std::string_view descriptor,
                 std::uint16_t maxStack, std::uint16_t maxLocals, std::vector<std::uint8_t> code,
                 std::vector<Handler> handlers = {}, std::vector<Attribute> codeAttributes = {});
  // The default constructor calling java.lang.Object's.
  Member& defaultConstructor();

  Attribute attribute(std::string_view name, std::vector<std::uint8_t> body);
  Attribute code(std::uint16_t maxStack, std::uint16_t maxLocals, std::vector<std::uint8_t> code,
                 std::vector<Handler> handlers = {}, std::vector<Attribute> attributes = {});

  std::vector<std::uint8_t> bytes() const;

  std::uint32_t magic = 0xCAFEBABE;
  std::uint16_t minor = 3, major = 45;
  std::uint16_t flags = 0x21;
  std::uint16_t thisClass = 0, superClass = 0;
  std::vector<std::uint16_t> interfaces;
  std::vector<Member> fields, methods;
  std::vector<Attribute> classAttributes;

 private:
  std::uint16_t add(std::vector<std::uint8_t> entry, int slots = 1);
  std::vector<std::vector<std::uint8_t>> pool_;
  std::uint16_t next_ = 1;
  std::map<std::vector<std::uint8_t>, std::uint16_t> seen_;
};

// Encodes one attribute (name, length, body).
void writeAttribute(Bytes& out, const Attribute& a);

}  // namespace brevanic::compiler::testing
