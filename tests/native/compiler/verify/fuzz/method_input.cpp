#include "method_input.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace brevanic::compiler::verify::testing {
namespace {

constexpr std::array<std::string_view, 7> kSignatures = {
    "()V", "(J)V", "()I", "()F", "()Ljava/lang/String;", "(I)V", "(ILjava/lang/Object;D)J"};

struct Reader {
  std::span<const std::uint8_t> in;
  std::size_t at = 0;
  std::uint8_t u1() { return at < in.size() ? in[at++] : (at++, 0); }
  std::uint16_t u2() { return static_cast<std::uint16_t>(u1() << 8 | u1()); }
};

void put2(std::vector<std::uint8_t>& out, unsigned v) {
  out.push_back(static_cast<std::uint8_t>(v >> 8));
  out.push_back(static_cast<std::uint8_t>(v));
}

void putItems(std::vector<std::uint8_t>& out, const std::vector<VerificationItem>& items) {
  out.push_back(static_cast<std::uint8_t>(items.size()));
  for (const auto& item : items) {
    out.push_back(static_cast<std::uint8_t>(item.tag));
    if (item.tag == ItemTag::Object || item.tag == ItemTag::Uninitialized) put2(out, item.data);
  }
}

std::vector<VerificationItem> readItems(Reader& r) {
  std::vector<VerificationItem> items(r.u1());
  for (auto& item : items) {
    item.tag = static_cast<ItemTag>(r.u1());
    if (item.tag == ItemTag::Object || item.tag == ItemTag::Uninitialized) item.data = r.u2();
  }
  return items;
}

}  // namespace

std::vector<std::uint8_t> encodeMethod(const MethodSpec& m) {
  std::vector<std::uint8_t> out;
  auto sig = std::find(kSignatures.begin(), kSignatures.end(), m.descriptor);
  out.push_back(static_cast<std::uint8_t>(sig == kSignatures.end() ? 0 : sig - kSignatures.begin()));
  out.push_back(static_cast<std::uint8_t>((m.flags & classfile::acc::kStatic ? 1 : 0) |
                                          (m.name == "<init>" ? 2 : 0)));
  put2(out, m.maxStack);
  put2(out, m.maxLocals);
  put2(out, static_cast<unsigned>(m.code.size()));
  out.insert(out.end(), m.code.begin(), m.code.end());
  out.push_back(static_cast<std::uint8_t>(m.handlers.size()));
  for (const auto& h : m.handlers)
    for (unsigned v : {h.startPc, h.endPc, h.handlerPc, h.catchType}) put2(out, v);
  out.push_back(static_cast<std::uint8_t>(m.frames.size()));
  for (const auto& f : m.frames) {
    put2(out, f.offset);
    putItems(out, f.locals);
    putItems(out, f.stack);
  }
  return out;
}

MethodSpec decodeMethod(std::span<const std::uint8_t> input) {
  Reader r{input};
  MethodSpec m;
  m.descriptor = kSignatures[r.u1() % kSignatures.size()];
  std::uint8_t flags = r.u1();
  m.flags = flags & 1 ? classfile::acc::kStatic : 0;
  if (flags & 2) m.name = "<init>";
  m.maxStack = r.u2();
  m.maxLocals = r.u2();
  m.code.resize(r.u2());
  for (auto& b : m.code) b = r.u1();
  m.handlers.resize(r.u1());
  for (auto& h : m.handlers) h = {r.u2(), r.u2(), r.u2(), r.u2()};
  m.frames.resize(r.u1());
  for (auto& f : m.frames) {
    f.offset = r.u2();
    f.locals = readItems(r);
    f.stack = readItems(r);
  }
  return m;
}

}  // namespace brevanic::compiler::verify::testing
