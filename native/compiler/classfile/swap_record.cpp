/*
 * Turns the bulky data of a parsed class into a byte record and rebuilds it from one. A class is
 * written first and dropped after, since dropping empties the very spans the writer walks. Reading
 * checks the whole record against the tags and methods that stayed in memory, and only then
 * replaces the class's pieces with fresh ones from the pool. Stack maps go through a flat list of
 * u16 values both ways; countStackMap must accept such a list before readStackMap indexes into it.
 */
#include "compiler/classfile/swap_record.h"

#include <algorithm>

namespace brevanic::compiler::classfile {

// ConstantPool's private side, for this file only.
struct SwapAccess {
  static std::span<std::uint8_t>& tags(ConstantPool& p) { return p.tags_; }
  static std::span<std::uint32_t>& values(ConstantPool& p) { return p.values_; }
  static std::span<MemberRef>& refs(ConstantPool& p) { return p.refs_; }
  static void settle(ConstantPool& p) { p.settleMemberRefs(); }
};

namespace {

constexpr std::size_t kMax16 = 0xFFFF;

class Writer {
 public:
  // Keeps the low 8 bits, so u2 can pass its value unmasked: 0x1234 is written as 34 12.
  void u1(unsigned v) { out.push_back(std::uint8_t(v)); }
  void u2(unsigned v) { u1(v), u1(v >> 8); }
  void u4(std::uint32_t v) { u2(v & 0xFFFF), u2(v >> 16); }
  std::vector<std::uint8_t> out;
};

// Reading past the end gives 0 and clears ok_ for good, so a caller may read several values and
// test once.
class Reader {
 public:
  explicit Reader(std::span<const std::uint8_t> in) : in_(in) {}
  bool ok() const { return ok_; }
  bool atEnd() const { return pos_ == in_.size(); }
  std::uint8_t u1() {
    if (pos_ >= in_.size()) return ok_ = false, 0;
    return in_[pos_++];
  }
  std::uint16_t u2() {
    // The low byte is read in a statement of its own because the operands of | have no fixed
    // order; u4 does the same.
    unsigned low = u1();
    return std::uint16_t(low | u1() << 8);
  }
  std::uint32_t u4() {
    std::uint32_t low = u2();
    return low | std::uint32_t(u2()) << 16;
  }
  std::size_t left() const { return in_.size() - pos_; }

 private:
  std::span<const std::uint8_t> in_;
  std::size_t pos_ = 0;
  bool ok_ = true;
};

// The stack map as the record's u16 values.
std::vector<std::uint16_t> stackMapValues(std::span<const StackMapFrame> frames) {
  // A frame at offset 7 with one local (tag 1, data 0) and an empty stack becomes 7, 1, 1, 0, 0.
  std::vector<std::uint16_t> values;
  auto items = [&](std::span<const VerificationItem> list) {
    // A list too long for 16 bits is cut here but never reaches a record: its items alone push the
    // map past kMax16, and writeSwapRecord gives up.
    values.push_back(std::uint16_t(list.size()));
    for (const VerificationItem& item : list) {
      values.push_back(static_cast<std::uint16_t>(item.tag));
      values.push_back(item.data);
    }
  };
  for (const StackMapFrame& f : frames) {
    values.push_back(f.offset);
    items(f.locals);
    items(f.stack);
  }
  return values;
}

// Constructs nothing; callers fill the elements. For n = 0 the pool is not asked and the span is
// empty.
template <class T>
std::span<T> array(ClassDataPool& pool, std::size_t n) {
  if (n == 0) return {};
  return {static_cast<T*>(pool.allocate(n * sizeof(T), alignof(T))), n};
}

// The numbers of frames and items of a stack map's values; false when they make none.
bool countStackMap(std::span<const std::uint16_t> values, std::size_t& frames, std::size_t& items) {
  frames = items = 0;
  for (std::size_t i = 0; i < values.size(); ++frames) {
    ++i;  // offset
    for (int list = 0; list < 2; ++list) {
      // A frame that ends before its second count fails here: 7, 1, 1, 0 has no stack count.
      if (i >= values.size()) return false;
      const std::size_t n = values[i++];
      // Compares with what is left after the count, so the tag loop below stays inside the values.
      if (n * 2 > values.size() - i) return false;
      for (std::size_t k = 0; k < n; ++k)
        if (values[i + 2 * k] > static_cast<std::uint16_t>(ItemTag::Uninitialized)) return false;
      i += n * 2;
      items += n;
    }
  }
  return true;
}

// The stack map of values that countStackMap found sound.
std::span<const StackMapFrame> readStackMap(std::span<const std::uint16_t> values, ClassDataPool& pool) {
  std::size_t frames = 0, items = 0;
  countStackMap(values, frames, items);
  std::span<StackMapFrame> out = array<StackMapFrame>(pool, frames);
  // All lists of all frames share one array; each takes the next n items as a subspan.
  std::span<VerificationItem> itemStore = array<VerificationItem>(pool, items);
  std::size_t i = 0, used = 0;
  auto list = [&]() -> std::span<const VerificationItem> {
    const std::size_t n = values[i++];
    std::span<VerificationItem> l = itemStore.subspan(used, n);
    for (VerificationItem& item : l) {
      item.tag = static_cast<ItemTag>(values[i++]);
      item.data = values[i++];
    }
    used += n;
    return l;
  };
  for (StackMapFrame& f : out) {
    f.offset = values[i++];
    f.locals = list();
    f.stack = list();
  }
  return out;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> writeSwapRecord(const ClassFile& cf) {
  const ConstantPool& pool = cf.pool;
  Writer w;
  w.u2(pool.count());
  for (std::uint32_t i = 0; i < pool.count(); ++i) w.u1(static_cast<unsigned>(pool.tag(i)));
  for (std::uint32_t i = 0; i < pool.count(); ++i) w.u4(pool.value(i));
  for (const Method& m : cf.methods) {
    w.u2(std::uint16_t(m.code.size()));
    if (m.code.empty()) continue;
    w.out.insert(w.out.end(), m.code.begin(), m.code.end());
    // The count is in words, two a handler, so 32767 handlers are the most a record holds.
    if (m.handlers.size() * 2 > kMax16) return std::nullopt;
    w.u2(unsigned(m.handlers.size() * 2));
    for (const ExceptionHandler& h : m.handlers) {
      // Start 4 and end 10 make the word 0x000A0004; the reader takes the halves apart again.
      w.u4(h.startPc | std::uint32_t(h.endPc) << 16);
      w.u4(h.handlerPc | std::uint32_t(h.catchType) << 16);
    }
    const std::vector<std::uint16_t> map = stackMapValues(m.stackMap);
    if (map.size() > kMax16) return std::nullopt;
    w.u2(unsigned(map.size()));
    for (std::uint16_t v : map) w.u2(v);
  }
  // The move is spelled out because a member of a local is not moved implicitly on return.
  return std::move(w.out);
}

void dropSwappedData(ClassFile& cf, ClassDataPool& pool) {
  // Releases by owner, so the spans cleared below would otherwise point into memory the pool has
  // taken back.
  pool.release(&cf);
  SwapAccess::values(cf.pool) = {};
  SwapAccess::refs(cf.pool) = {};
  for (const Method& method : cf.methods) {
    Method& m = const_cast<Method&>(method);
    m.code = {};
    m.handlers = {};
    m.stackMap = {};
  }
}

bool readSwapRecord(ClassFile& cf, std::span<const std::uint8_t> record, ClassDataPool& pool) {
  ConstantPool& cp = cf.pool;
  Reader r(record);
  const std::uint16_t n = r.u2();
  // Five bytes an entry: one tag and one u32 value.
  if (!r.ok() || n != cp.count() || r.left() < std::size_t(n) * 5) return false;
  for (std::uint32_t i = 0; i < n; ++i)
    if (r.u1() != SwapAccess::tags(cp)[i]) return false;
  // Read into scratch first: nothing of the class changes unless the whole record fits it.
  std::vector<std::uint32_t> values(n);
  for (std::uint32_t& v : values) v = r.u4();
  struct Body {
    std::span<const std::uint8_t> code;
    std::vector<ExceptionHandler> handlers;
    std::vector<std::uint16_t> map;
  };
  std::vector<Body> bodies(cf.methods.size());
  for (std::size_t k = 0; k < cf.methods.size(); ++k) {
    const Method& m = cf.methods[k];
    const std::uint16_t length = r.u2();
    // A zero length must go with a method that has no code, as the writer stores nothing more for
    // it.
    if (!r.ok() || (length != 0) != m.hasCode || length > r.left()) return false;
    if (length == 0) continue;
    // Only a view into the record, which must therefore outlive the copy made below.
    bodies[k].code = record.subspan(record.size() - r.left(), length);
    for (std::uint16_t i = 0; i < length; ++i) r.u1();
    const std::uint16_t words = r.u2();
    if (words % 2 != 0 || std::size_t(words) * 4 > r.left()) return false;
    for (std::uint16_t i = 0; i < words; i += 2) {
      const std::uint32_t a = r.u4(), b = r.u4();
      bodies[k].handlers.push_back({std::uint16_t(a), std::uint16_t(a >> 16), std::uint16_t(b),
                                    std::uint16_t(b >> 16)});
    }
    const std::uint16_t count = r.u2();
    if (std::size_t(count) * 2 > r.left()) return false;
    bodies[k].map.resize(count);
    for (std::uint16_t& v : bodies[k].map) v = r.u2();
    std::size_t frames = 0, items = 0;
    if (!countStackMap(bodies[k].map, frames, items)) return false;
  }
  // Bytes left over also mean that the record does not fit the class.
  if (!r.ok() || !r.atEnd()) return false;

  dropSwappedData(cf, pool);
  // The pieces allocated from here on belong to this class, which is how a later dropSwappedData
  // finds them.
  pool.setOwner(&cf);
  std::span<std::uint32_t> poolValues = array<std::uint32_t>(pool, n);
  std::copy(values.begin(), values.end(), poolValues.begin());
  SwapAccess::values(cp) = poolValues;
  std::span<MemberRef> refs = array<MemberRef>(pool, n);
  // The pool's memory is raw, so the references are constructed rather than assigned.
  std::uninitialized_fill(refs.begin(), refs.end(), MemberRef{});
  SwapAccess::refs(cp) = refs;
  // Needs both new spans in place: the member references are worked out from the values.
  SwapAccess::settle(cp);
  for (std::size_t k = 0; k < cf.methods.size(); ++k) {
    Method& m = const_cast<Method&>(cf.methods[k]);
    const Body& b = bodies[k];
    if (b.code.empty()) continue;
    std::span<std::uint8_t> code = array<std::uint8_t>(pool, b.code.size());
    std::copy(b.code.begin(), b.code.end(), code.begin());
    m.code = code;
    std::span<ExceptionHandler> handlers = array<ExceptionHandler>(pool, b.handlers.size());
    std::copy(b.handlers.begin(), b.handlers.end(), handlers.begin());
    m.handlers = handlers;
    m.stackMap = readStackMap(b.map, pool);
  }
  return true;
}

}  // namespace brevanic::compiler::classfile
