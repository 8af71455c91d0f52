/*
 * Builds a class file in memory from the constant pool up. The constant methods encode an entry,
 * and add() stores it once and answers its pool index; the member and attribute methods store
 * those indexes, so whatever an entry refers to is already in the pool. Code bodies and nested
 * attributes are flattened to bytes as they are made, while header values and member lists stay
 * open to change until bytes() writes everything out in class-file order.
 */
#include "class_writer.h"

#include <bit>
#include <cstring>

namespace brevanic::compiler::testing {

ClassWriter::ClassWriter(std::string_view name, std::string_view super) {
  thisClass = cls(name);
  if (!super.empty()) superClass = cls(super);
}

// The whole encoded entry, tag included, is the key, so a long and a double with the same bits
// stay apart while a repeated name shares one index.
std::uint16_t ClassWriter::add(std::vector<std::uint8_t> entry, int slots) {
  auto it = seen_.find(entry);
  if (it != seen_.end()) return it->second;
  std::uint16_t index = next_;
  // Longs and doubles take two slots: one stored at index 5 makes the next index 7. The pool_
  // vector still grows by one, so its size cannot stand in for next_.
  next_ += slots;
  // This copies the entry as a key, so it must come before the move below empties it.
  seen_[entry] = index;
  pool_.push_back(std::move(entry));
  return index;
}

// Neither looks in seen_ nor records there, so a duplicate gets its own index and add() will not
// hand this one out later.
std::uint16_t ClassWriter::rawEntry(std::vector<std::uint8_t> bytes, int slots) {
  std::uint16_t index = next_;
  next_ += slots;
  pool_.push_back(std::move(bytes));
  return index;
}

std::uint16_t ClassWriter::utf8(std::string_view s) {
  Bytes b;
  b.u1(1).u2(s.size());
  for (char c : s) b.u1(c);
  return add(b.b);
}

std::uint16_t ClassWriter::cls(std::string_view n) { return add(Bytes().u1(7).u2(utf8(n)).b); }
std::uint16_t ClassWriter::string(std::string_view s) { return add(Bytes().u1(8).u2(utf8(s)).b); }
std::uint16_t ClassWriter::integer(std::int32_t v) { return add(Bytes().u1(3).u4(v).b); }
std::uint16_t ClassWriter::floating(float v) { return add(Bytes().u1(4).u4(std::bit_cast<std::uint32_t>(v)).b); }
std::uint16_t ClassWriter::longValue(std::int64_t v) {
  // High word first: 0x100000002 is written as 05, 00000001, 00000002.
  return add(Bytes().u1(5).u4(std::uint64_t(v) >> 32).u4(std::uint32_t(v)).b, 2);
}
std::uint16_t ClassWriter::doubleValue(double d) {
  auto v = std::bit_cast<std::uint64_t>(d);
  return add(Bytes().u1(6).u4(v >> 32).u4(std::uint32_t(v)).b, 2);
}
std::uint16_t ClassWriter::nameAndType(std::string_view n, std::string_view d) {
  return add(Bytes().u1(12).u2(utf8(n)).u2(utf8(d)).b);
}
std::uint16_t ClassWriter::fieldref(std::string_view c, std::string_view n, std::string_view d) {
  return add(Bytes().u1(9).u2(cls(c)).u2(nameAndType(n, d)).b);
}
std::uint16_t ClassWriter::methodref(std::string_view c, std::string_view n, std::string_view d) {
  return add(Bytes().u1(10).u2(cls(c)).u2(nameAndType(n, d)).b);
}

// The reference points into the vector, so another call that adds a field may invalidate it.
Member& ClassWriter::field(std::uint16_t f, std::string_view n, std::string_view d) {
  fields.push_back({f, utf8(n), utf8(d), {}});
  return fields.back();
}

Member& ClassWriter::method(std::uint16_t f, std::string_view n, std::string_view d) {
  methods.push_back({f, utf8(n), utf8(d), {}});
  return methods.back();
}

Member& ClassWriter::method(std::uint16_t f, std::string_view n, std::string_view d,
                            std::uint16_t maxStack, std::uint16_t maxLocals,
                            std::vector<std::uint8_t> body, std::vector<Handler> handlers,
                            std::vector<Attribute> codeAttributes) {
  Attribute a = code(maxStack, maxLocals, std::move(body), std::move(handlers), std::move(codeAttributes));
  Member& m = method(f, n, d);
  m.attributes.push_back(std::move(a));
  return m;
}

Member& ClassWriter::defaultConstructor() {
  std::uint16_t init = methodref("java/lang/Object", "<init>", "()V");
  // The body is aload_0, invokespecial with the index high byte first, then return; one stack slot
  // and one local for `this` are enough.
  return method(0x1, "<init>", "()V", 1, 1,
                {0x2A, 0xB7, std::uint8_t(init >> 8), std::uint8_t(init), 0xB1});
}

Attribute ClassWriter::attribute(std::string_view n, std::vector<std::uint8_t> body) {
  return {utf8(n), std::move(body)};
}

void writeAttribute(Bytes& out, const Attribute& a) {
  // Only the stated length shifts: a 10-byte body with lengthDelta -1 states 9 but still writes
  // all 10 bytes.
  out.u2(a.name).u4(std::uint32_t(a.body.size() + a.lengthDelta)).raw(a.body);
}

Attribute ClassWriter::code(std::uint16_t maxStack, std::uint16_t maxLocals,
                            std::vector<std::uint8_t> body, std::vector<Handler> handlers,
                            std::vector<Attribute> attributes) {
  Bytes b;
  b.u2(maxStack).u2(maxLocals).u4(body.size()).raw(body).u2(handlers.size());
  for (auto& h : handlers) b.u2(h.start).u2(h.end).u2(h.handler).u2(h.catchType);
  b.u2(attributes.size());
  for (auto& a : attributes) writeAttribute(b, a);
  return attribute("Code", b.b);
}

std::vector<std::uint8_t> ClassWriter::bytes() const {
  Bytes b;
  // The pool count in a class file is one more than the last slot used, which is what next_ holds,
  // since indexes start at 1.
  b.u4(magic).u2(minor).u2(major).u2(next_);
  for (auto& e : pool_) b.raw(e);
  b.u2(flags).u2(thisClass).u2(superClass).u2(interfaces.size());
  for (auto i : interfaces) b.u2(i);
  for (auto* list : {&fields, &methods}) {
    b.u2(list->size());
    for (auto& m : *list) {
      b.u2(m.flags).u2(m.name).u2(m.descriptor).u2(m.attributes.size());
      for (auto& a : m.attributes) writeAttribute(b, a);
    }
  }
  b.u2(classAttributes.size());
  for (auto& a : classAttributes) writeAttribute(b, a);
  return b.b;
}

}  // namespace brevanic::compiler::testing
