/*
 * Turns the bytes of a class file into a ClassFile whose pool indexes have been checked. One
 * cursor moves forward through the input: the constant pool is read whole, then resolved in
 * further passes because entries may refer to later ones. The class header, fields and methods
 * follow and look their names up in that pool. Fields must be read before methods, since they
 * count the constants the static initialiser has to set. A broken format rule throws
 * FormatViolation, which parseClassFile turns into a failed result.
 */
#include "compiler/classfile/parser.h"

#include <algorithm>
#include <memory_resource>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "kernel/strings/modified_utf8.h"
#include "layout/class_layout.h"

namespace brevanic::compiler::classfile {

namespace {

// Thrown for every format violation; turned into the class format error at the entry point.
struct FormatViolation {};

[[noreturn]] void violation() { throw FormatViolation{}; }
void require(bool condition) {
  if (!condition) violation();
}

std::string_view text(std::span<const std::uint8_t> bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

int slotsOf(ItemTag tag) { return tag == ItemTag::Long || tag == ItemTag::Double ? 2 : 1; }

}  // namespace

// Works in two passes, and their order matters. The first fills the slot of each used NameAndType
// entry with the name, descriptor and table values; the second copies that slot into every
// reference naming it and adds the class. The filled NameAndType slots stay internal, because
// memberRef() answers nullptr for their tag.
void ConstantPool::settleMemberRefs() {
  for (std::uint32_t i = 1; i < count_; ++i) {
    // An entry no reference uses has empty text and still holds raw Utf8 indexes in its value
    // word, so there is nothing to split. A used one holds at least the zero separator.
    if (tag(i) != CpTag::NameAndType || text_[i].empty()) continue;
    const std::size_t zero = text_[i].find('\0');
    MemberRef& nat = refs_[i];
    nat = MemberRef{};
    nat.name = text_[i].substr(0, zero);
    nat.descriptor = text_[i].substr(zero + 1);
    nat.nameValue = static_cast<NameValue>(values_[i] >> 16);
    nat.typeValue = static_cast<NameValue>(values_[i] & 0xFFFF);
  }
  for (std::uint32_t i = 1; i < count_; ++i) {
    if (memberRef(i) == nullptr) continue;
    // A value of 0x00050009 means class entry 5 and name-and-type entry 9, so the copy starts from
    // refs_[9].
    MemberRef ref = refs_[values_[i] & 0xFFFF];
    ref.classIndex = values_[i] >> 16;
    ref.nameAndTypeIndex = values_[i] & 0xFFFF;
    ref.className = text_[ref.classIndex];
    refs_[i] = ref;
  }
}

int ConstantPool::constantType(std::uint32_t index) const {
  switch (tag(index)) {
    case CpTag::Integer: return names::kTypeInt;
    case CpTag::Float: return names::kTypeFloat;
    case CpTag::Long: return names::kTypeLong;
    case CpTag::Double: return names::kTypeDouble;
    case CpTag::String: return 2;
    default: return 0;
  }
}

class Parser {
  // A big-endian cursor over the class file. Reading past the end is a format violation.
  class Reader {
   public:
    explicit Reader(std::span<const std::uint8_t> data) : data_(data) {}
    std::uint8_t u1() {
      require(pos_ < data_.size());
      return data_[pos_++];
    }
    std::uint16_t u2() {
      // pos_ never passes the end of the data, so this subtraction cannot wrap; comparing pos_ + 2
      // is not needed.
      require(data_.size() - pos_ >= 2);
      std::uint16_t v = data_[pos_] << 8 | data_[pos_ + 1];
      pos_ += 2;
      return v;
    }
    std::uint32_t u4() {
      // The high half is read in a statement of its own because the operands of | have no fixed
      // evaluation order, and each u2() moves the cursor.
      std::uint32_t high = u2();
      return high << 16 | u2();
    }
    // The result is a view into the input, so whatever must outlive the parse has to be copied by
    // the caller, as readPool and readCode do.
    std::span<const std::uint8_t> bytes(std::size_t n) {
      require(n <= left());
      auto s = data_.subspan(pos_, n);
      pos_ += n;
      return s;
    }
    std::size_t left() const { return data_.size() - pos_; }
    std::size_t position() const { return pos_; }

   private:
    std::span<const std::uint8_t> data_;
    std::size_t pos_ = 0;
  };

 public:
  Parser(const ParseInput& input, names::NameTables& names, names::ClassIndexer& classes,
         Arena& arena, ClassDataPool* classData)
      : in_(input.bytes), expected_(input.expectedName), names_(names), classes_(classes),
        arena_(arena), classData_(classData) {}

  const ClassFile* parse();
  const ClassFile* file() const { return cf_; }

 private:
  // Constant pool.
  void readPool();
  void checkPool();
  // Usable once readPool has finished, since an index may point forward in the pool. The text is
  // the arena copy and not the input.
  std::string_view utf8At(std::uint16_t index) {
    require(pool().is(index, CpTag::Utf8));
    return pool().text_[index];
  }
  // Hands the index back so that a read can be checked and stored in one expression.
  std::uint16_t classIndexAt(std::uint16_t index) {
    require(pool().is(index, CpTag::Class));
    return index;
  }
  std::string_view dottedCopy(std::string_view name);
  std::uint16_t typeValueOf(std::string_view descriptor);
  NameValue signatureOf(std::string_view descriptor);

  // Members and attributes.
  void readFields();
  void readMethods();
  void readFieldAttributes(Field& field);
  void readMethodAttributes(Method& method);
  void readCode(Method& method);
  void readStackMap(Method& method);
  void readItems(std::span<VerificationItem>& items, unsigned limit);
  std::string_view attributeName() { return utf8At(in_.u2()); }
  void skipAttribute() { in_.bytes(in_.u4()); }
  // The readers of known attributes follow the inner counts and not the declared length. Comparing
  // afterwards refuses an attribute whose contents are shorter or longer than it claimed.
  void endAttribute(std::size_t start, std::uint32_t length) {
    require(in_.position() - start == length);
  }
  static void checkAccessCombination(std::uint32_t flags);

  ConstantPool& pool() { return cf_->pool; }

  // An array of the class's bulky data: from the class-data pool when there is one (where
  // it can be given back class by class), else from the arena.
  template <class T>
  std::span<T> bulkArray(std::size_t n) {
    if (!classData_ || n == 0) return arena_.array<T>(n);
    return {static_cast<T*>(classData_->allocate(n * sizeof(T), alignof(T))), n};
  }

  Reader in_;
  std::string_view expected_;
  names::NameTables& names_;
  names::ClassIndexer& classes_;
  Arena& arena_;
  ClassDataPool* classData_;
  // Null until parse() has allocated the ClassFile; pool() must not be called before that.
  ClassFile* cf_ = nullptr;
  // Non-final static fields with a ConstantValue, counted by readFieldAttributes and final by the
  // time readMethods uses it.
  std::uint16_t staticConstants_ = 0;
};

std::string_view Parser::dottedCopy(std::string_view name) {
  std::span<char> copy = arena_.array<char>(name.size());
  std::replace_copy(name.begin(), name.end(), copy.begin(), '/', '.');
  return {copy.data(), copy.size()};
}

// The descriptor must already have passed isValidFieldDescriptor, since d[0] is read without a
// length check. "Ljava/lang/String;" loses its first and last characters and becomes
// "java.lang.String"; an array keeps its whole descriptor, as in "[Ljava.lang.String;".
std::uint16_t Parser::typeValueOf(std::string_view d) {
  if (d.size() == 1) return names::primitiveType(d[0]);
  std::string name = d[0] == 'L' ? std::string(d.substr(1, d.size() - 2)) : std::string(d);
  std::replace(name.begin(), name.end(), '/', '.');
  return static_cast<std::uint16_t>(classes_.classIndex(name));
}

NameValue Parser::signatureOf(std::string_view descriptor) {
  return names::packSignature(descriptor, classes_, names_.signatures);
}

void Parser::readPool() {
  ConstantPool& cp = pool();
  std::uint16_t count = in_.u2();
  // The count includes the unused index 0, so 1 means an empty pool and 0 is impossible.
  require(count >= 1);
  cp.count_ = count;
  cp.tags_ = arena_.array<std::uint8_t>(count);
  cp.values_ = bulkArray<std::uint32_t>(count);
  cp.text_ = arena_.array<std::string_view>(count);
  cp.refs_ = bulkArray<MemberRef>(count);
  // Zero is CpTag::Invalid. Index 0 and the second half of a Long or Double are not written below,
  // and so keep that tag.
  std::fill(cp.tags_.begin(), cp.tags_.end(), 0);
  std::fill(cp.values_.begin(), cp.values_.end(), 0);
  std::uninitialized_fill(cp.text_.begin(), cp.text_.end(), std::string_view());
  std::uninitialized_fill(cp.refs_.begin(), cp.refs_.end(), MemberRef{});
  for (std::uint32_t i = 1; i < count; ++i) {
    std::uint8_t tag = in_.u1();
    cp.tags_[i] = tag;
    switch (static_cast<CpTag>(tag)) {
      case CpTag::Utf8: {
        std::string_view s = text(in_.bytes(in_.u2()));
        // Text ends at the first zero byte; without one, find gives npos and substr keeps
        // everything. checkPool relies on this when it joins a name and a descriptor with a zero
        // between them.
        s = s.substr(0, s.find('\0'));
        require(kernel::decodeWellFormedModifiedUtf8(s, nullptr));
        cp.text_[i] = arena_.copy(s);
        break;
      }
      case CpTag::Integer:
      case CpTag::Float:
        cp.values_[i] = in_.u4();
        break;
      case CpTag::Long:
      case CpTag::Double:
        // The entry takes two indexes, and both must lie inside the pool. A Long at 5 puts its
        // high word in values_[5] and its low word in values_[6], and the next entry is read at 7.
        require(i + 1 < count);
        cp.values_[i] = in_.u4();
        cp.values_[++i] = in_.u4();
        break;
      case CpTag::Class:
      case CpTag::String:
        cp.values_[i] = in_.u2();
        break;
      case CpTag::Fieldref:
      case CpTag::Methodref:
      case CpTag::InterfaceMethodref:
      case CpTag::NameAndType:
        // Two 16-bit indexes are read as one word, the first in the high half. They are not
        // checked until checkPool, as the entries they name may not have been read yet.
        cp.values_[i] = in_.u4();
        break;
      default:
        violation();
    }
  }
}

// Runs in stages that build on each other: class and string texts, the use made of each
// NameAndType, the table values of those entries, and last the member references, which need both
// the texts and the replaced values.
void Parser::checkPool() {
  ConstantPool& cp = pool();
  const std::uint16_t count = cp.count_;
  for (std::uint32_t i = 1; i < count; ++i) {
    switch (cp.tag(i)) {
      case CpTag::Class: {
        std::string_view name = utf8At(cp.values_[i]);
        require(isValidClassName(name));
        cp.text_[i] = dottedCopy(name);
        break;
      }
      case CpTag::String:
        // Shares the arena bytes of the Utf8 entry; class names need their own copy because their
        // separators change.
        cp.text_[i] = utf8At(cp.values_[i]);
        break;
      default:
        break;
    }
  }
  // Which way each NameAndType is used: 0 not yet, 1 fields, 2 methods.
  std::pmr::vector<std::uint8_t> use(count, 0, &arena_);
  for (std::uint32_t i = 1; i < count; ++i) {
    CpTag t = cp.tag(i);
    if (t != CpTag::Fieldref && t != CpTag::Methodref && t != CpTag::InterfaceMethodref) continue;
    std::uint16_t classIndex = cp.values_[i] >> 16;
    std::uint16_t natIndex = cp.values_[i] & 0xFFFF;
    require(cp.is(classIndex, CpTag::Class) && cp.is(natIndex, CpTag::NameAndType));
    std::uint8_t kind = t == CpTag::Fieldref ? 1 : 2;
    // One entry cannot serve both a field and a method, since the low half of its value word holds
    // either a type value or a signature value.
    require(use[natIndex] == 0 || use[natIndex] == kind);
    use[natIndex] = kind;
  }
  // Name-and-type entries become name value << 16 | type or signature value.
  for (std::uint32_t i = 1; i < count; ++i) {
    if (cp.tag(i) != CpTag::NameAndType) continue;
    std::string_view name = utf8At(cp.values_[i] >> 16);
    std::string_view descriptor = utf8At(cp.values_[i] & 0xFFFF);
    // Both indexes have been checked, but an unused entry keeps its raw word and empty text. Its
    // descriptor is not validated, and nothing is added to the name tables for it.
    if (use[i] == 0) continue;
    NameValue nameValue, typeValue;
    if (use[i] == 1) {
      require(isValidSimpleName(name) && isValidFieldDescriptor(descriptor));
      nameValue = names_.fieldNames.findOrAdd(name, true);
      typeValue = typeValueOf(descriptor);
    } else {
      require(isValidMethodDescriptor(descriptor));
      // The angle brackets fail isValidSimpleName, so "<init>" is let through by name and must
      // return void. "<clinit>" has no such exception and cannot be the target of a reference.
      require(isValidSimpleName(name) || (name == "<init>" && descriptor.back() == 'V'));
      nameValue = names_.methodNames.findOrAdd(name, true);
      typeValue = signatureOf(descriptor);
    }
    // Name value 0x12 with type value 0x34 is stored as 0x00120034. From here on the word no
    // longer holds Utf8 indexes, so name and descriptor are kept in the joined text.
    cp.values_[i] = std::uint32_t(nameValue) << 16 | typeValue;
    std::span<char> joined = arena_.array<char>(name.size() + 1 + descriptor.size());
    std::copy(name.begin(), name.end(), joined.begin());
    joined[name.size()] = '\0';
    std::copy(descriptor.begin(), descriptor.end(), joined.begin() + name.size() + 1);
    cp.text_[i] = {joined.data(), joined.size()};
  }
  cp.settleMemberRefs();
}

void Parser::checkAccessCombination(std::uint32_t flags) {
  auto both = [&](std::uint32_t a, std::uint32_t b) { return (flags & a) && (flags & b); };
  // At most one of public, private and protected may be set; none of them is also accepted.
  require(!both(acc::kPublic, acc::kPrivate) && !both(acc::kPrivate, acc::kProtected) &&
          !both(acc::kPublic, acc::kProtected) && !both(acc::kFinal, acc::kVolatile));
}

void Parser::readFields() {
  std::uint16_t count = in_.u2();
  std::span<Field> fields = arena_.array<Field>(count);
  std::pmr::unordered_set<std::uint32_t> keys(&arena_);  // name value << 16 | type value
  for (std::uint16_t i = 0; i < count; ++i) {
    Field& f = fields[i];
    f = Field{};
    f.flags = in_.u2();
    f.name = utf8At(in_.u2());
    f.descriptor = utf8At(in_.u2());
    require(isValidSimpleName(f.name) && isValidFieldDescriptor(f.descriptor));
    f.nameValue = names_.fieldNames.findOrAdd(f.name, true);
    f.typeValue = typeValueOf(f.descriptor);
    // Fields may share a name if their types differ; the same name and type twice is a violation.
    require(keys.insert(std::uint32_t(f.nameValue) << 16 | f.typeValue).second);
    // Of the low eight bits, an interface field must have exactly 0x0001, 0x0008 and 0x0010 set,
    // which makes 0x19. Higher bits are not looked at.
    if (cf_->isInterface()) require((f.flags & 0xFF) == (acc::kPublic | acc::kStatic | acc::kFinal));
    checkAccessCombination(f.flags);
    readFieldAttributes(f);
  }
  cf_->fields = fields;
}

void Parser::readFieldAttributes(Field& f) {
  std::uint16_t count = in_.u2();
  bool hasConstant = false;
  for (std::uint16_t i = 0; i < count; ++i) {
    std::string_view name = attributeName();
    std::uint32_t length = in_.u4();
    std::size_t start = in_.position();
    // On an instance field a ConstantValue is passed over like an unknown attribute. Skipping
    // consumes exactly the declared length, so endAttribute is not needed.
    if (name != "ConstantValue" || !(f.flags & acc::kStatic)) {
      in_.bytes(length);
      continue;
    }
    require(!hasConstant);
    hasConstant = true;
    std::uint16_t index = in_.u2();
    // An index that is out of range or names another kind of entry gives 0, which no case below
    // accepts.
    int type = pool().constantType(index);
    switch (f.typeValue) {
      // The pool has no smaller integer entries, so a boolean, char, byte or short constant is
      // also an Integer.
      case names::kTypeBoolean: case names::kTypeChar: case names::kTypeByte:
      case names::kTypeShort: case names::kTypeInt:
        require(type == names::kTypeInt);
        break;
      case names::kTypeFloat: case names::kTypeLong: case names::kTypeDouble:
        require(type == f.typeValue);
        break;
      default:
        require(type == 2 && f.descriptor == "Ljava/lang/String;");
    }
    f.constantIndex = index;
    if (type == 2) {
      // A string constant is recorded by its pool index, while numbers are recorded by their bits.
      // The long 0x0000000100000002 gives value 1 and value2 2.
      f.value = index;
    } else {
      f.value = pool().value(index);
      if (type == names::kTypeLong || type == names::kTypeDouble) f.value2 = pool().value(index + 1);
    }
    if (f.flags & acc::kFinal) {
      f.flags |= acc::kConstantInRecord;
    } else {
      // A non-final constant is left for the static initialiser to assign; the count makes
      // readMethods supply an initialiser if the class has none.
      f.flags |= acc::kInitFromConstant;
      ++staticConstants_;
    }
    endAttribute(start, length);
  }
}

void Parser::readMethods() {
  std::uint16_t count = in_.u2();
  // One spare for the synthetic static initialiser.
  std::span<Method> methods = arena_.array<Method>(count + 1u);
  std::pmr::unordered_set<std::uint32_t> keys(&arena_);  // name value << 16 | signature value
  bool hasStaticInit = false;
  for (std::uint16_t i = 0; i < count; ++i) {
    Method& m = methods[i];
    m = Method{};
    m.flags = in_.u2();
    m.name = utf8At(in_.u2());
    m.descriptor = utf8At(in_.u2());
    // With any other descriptor, "<clinit>" falls to the branch below and fails the name check
    // there.
    if (m.name == "<clinit>" && m.descriptor == "()V") {
      // The file's own access flags do not count here. Clearing native and abstract also means
      // that this method must have a Code attribute, by the checks that follow.
      m.flags &= ~(acc::kPublic | acc::kPrivate | acc::kProtected | acc::kFinal |
                   acc::kSynchronized | acc::kNative | acc::kAbstract);
      m.flags |= acc::kStatic | acc::kStaticInit;
      m.staticConstants = staticConstants_;
      hasStaticInit = true;
    } else {
      require(isValidMethodDescriptor(m.descriptor));
      bool init = m.name == "<init>";
      require(isValidSimpleName(m.name) || (init && m.descriptor.back() == 'V'));
      if (init) m.flags |= acc::kConstructor;
    }
    m.nameValue = names_.methodNames.findOrAdd(m.name, true);
    m.signatureValue = signatureOf(m.descriptor);
    // Overloads share a name value and differ in signature value. The same pair twice is refused,
    // which also rules out a second static initialiser.
    require(keys.insert(std::uint32_t(m.nameValue) << 16 | m.signatureValue).second);
    std::uint32_t f = m.flags;
    // The static initialiser is exempt because its public and abstract bits were just cleared.
    // Since a constructor may not be abstract, this rule also keeps constructors out of
    // interfaces.
    if (cf_->isInterface() && !m.isStaticInit())
      require((f & (acc::kPublic | acc::kAbstract)) == (acc::kPublic | acc::kAbstract));
    if (f & acc::kAbstract)
      require(!(f & (acc::kFinal | acc::kPrivate | acc::kStatic | acc::kNative |
                     acc::kSynchronized | acc::kStrict)));
    if (m.isConstructor())
      require(!(f & (acc::kStatic | acc::kFinal | acc::kSynchronized | acc::kNative |
                     acc::kAbstract)));
    checkAccessCombination(f);
    readMethodAttributes(m);
    // Together with the check in readMethodAttributes, this makes code present exactly when the
    // method is neither native nor abstract.
    require(m.hasCode || (m.flags & (acc::kNative | acc::kAbstract)));
  }
  std::size_t n = count;
  // Non-final constants need an initialiser to carry them. The added method has a single return
  // instruction as its body and needs no stack or locals; its bytes are static because the span in
  // m.code outlives this call.
  if (staticConstants_ > 0 && !hasStaticInit) {
    Method& m = methods[n++];
    m = Method{};
    static constexpr std::uint8_t kReturn[] = {0xB1};
    m.flags = acc::kStatic | acc::kStaticInit;
    m.name = "<clinit>";
    m.descriptor = "()V";
    m.nameValue = names_.methodNames.findOrAdd(m.name, true);
    m.signatureValue = signatureOf(m.descriptor);
    m.hasCode = true;
    m.synthetic = true;
    m.code = kReturn;
    m.staticConstants = staticConstants_;
  }
  // Leaves out the spare element when no initialiser was added.
  cf_->methods = methods.first(n);
}

void Parser::readMethodAttributes(Method& m) {
  std::uint16_t count = in_.u2();
  bool hasExceptions = false;
  for (std::uint16_t i = 0; i < count; ++i) {
    std::string_view name = attributeName();
    std::uint32_t length = in_.u4();
    std::size_t start = in_.position();
    if (name == "Code") {
      // Refuses a second Code attribute as well as one on a native or abstract method.
      require(!(m.flags & (acc::kNative | acc::kAbstract)) && !m.hasCode);
      readCode(m);
    } else if (name == "Exceptions") {
      require(!hasExceptions);
      hasExceptions = true;
      std::uint16_t n = in_.u2();
      std::span<std::uint16_t> list = arena_.array<std::uint16_t>(n);
      for (auto& e : list) e = classIndexAt(in_.u2());
      m.exceptions = list;
      m.flags |= acc::kHasExceptions;
    } else {
      // StackMap belongs inside a Code attribute, where readCode handles it; directly on a method
      // it is a violation.
      require(name != "StackMap");
      in_.bytes(length);
    }
    endAttribute(start, length);
  }
}

void Parser::readCode(Method& m) {
  m.hasCode = true;
  m.maxStack = in_.u2();
  m.maxLocals = in_.u2();
  std::uint32_t length = in_.u4();
  // Code offsets are 16 bits wide, hence the upper bound. Checking against the bytes left comes
  // before the copy is allocated, so a huge declared length allocates nothing.
  require(length >= 1 && length <= in_.left() && length <= 0xFFFF);
  std::span<const std::uint8_t> code = in_.bytes(length);
  std::span<std::uint8_t> copy = bulkArray<std::uint8_t>(length);
  std::copy(code.begin(), code.end(), copy.begin());
  m.code = copy;
  std::uint16_t n = in_.u2();
  std::span<ExceptionHandler> handlers = bulkArray<ExceptionHandler>(n);
  for (auto& h : handlers) {
    h.startPc = in_.u2();
    h.endPc = in_.u2();
    h.handlerPc = in_.u2();
    h.catchType = in_.u2();
    // The end is exclusive and may equal the code length: with 10 bytes of code, 0 to 10 covers
    // all of it. Empty and reversed ranges are refused.
    require(h.startPc < h.endPc && h.endPc <= length);
    // Called for its check alone; the index is already stored.
    if (h.catchType != 0) classIndexAt(h.catchType);
  }
  m.handlers = handlers;
  if (n > 0) m.flags |= acc::kHasHandlers;
  std::uint16_t count = in_.u2();
  for (std::uint16_t i = 0; i < count; ++i) {
    std::string_view name = attributeName();
    std::uint32_t attrLength = in_.u4();
    std::size_t start = in_.position();
    if (name == "StackMap") {
      require(!m.hasStackMap);
      readStackMap(m);
    } else {
      in_.bytes(attrLength);
    }
    endAttribute(start, attrLength);
  }
}

// The limit counts slots and not items. An Integer, a Long and an Object take 1 + 2 + 1 = 4 slots,
// so they fail with a limit of 3.
void Parser::readItems(std::span<VerificationItem>& items, unsigned limit) {
  std::uint16_t n = in_.u2();
  items = bulkArray<VerificationItem>(n);
  unsigned slots = 0;
  for (auto& item : items) {
    std::uint8_t tag = in_.u1();
    require(tag <= 8);
    item.tag = static_cast<ItemTag>(tag);
    // Items without data hold 0, so the comparison and hash in readStackMap see equal items as
    // equal.
    item.data = 0;
    if (item.tag == ItemTag::Object) item.data = classIndexAt(in_.u2());
    if (item.tag == ItemTag::Uninitialized) item.data = in_.u2();
    slots += slotsOf(item.tag);
  }
  require(slots <= limit);
}

// readCode must have set maxLocals and maxStack first, because they bound the lists read here.
void Parser::readStackMap(Method& m) {
  m.hasStackMap = true;
  std::uint16_t n = in_.u2();
  std::span<StackMapFrame> frames = bulkArray<StackMapFrame>(n);
  // Identical lists are kept once, found by a hash of their items.
  std::pmr::unordered_multimap<std::uint32_t, std::span<const VerificationItem>> seen(&arena_);
  auto share = [&](std::span<VerificationItem> list) -> std::span<const VerificationItem> {
    // A list holding one Integer item hashes to 1 * 31 + 0x10000 = 65567. Different lists may
    // share a hash, so a match counts only after the items themselves have been compared.
    std::uint32_t hash = static_cast<std::uint32_t>(list.size());
    for (const VerificationItem& item : list)
      hash = hash * 31 + (static_cast<std::uint32_t>(item.tag) << 16 | item.data);
    auto [first, last] = seen.equal_range(hash);
    for (auto it = first; it != last; ++it) {
      std::span<const VerificationItem> s = it->second;
      if (s.size() == list.size() &&
          std::equal(s.begin(), s.end(), list.begin(), [](auto& a, auto& b) {
            return a.tag == b.tag && a.data == b.data;
          }))
        return s;
    }
    seen.emplace(hash, list);
    return list;
  };
  for (auto& frame : frames) {
    frame.offset = in_.u2();
    std::span<VerificationItem> locals, stack;
    readItems(locals, m.maxLocals);
    readItems(stack, m.maxStack);
    frame.locals = share(locals);
    frame.stack = share(stack);
  }
  m.stackMap = frames;
}

const ClassFile* Parser::parse() {
  cf_ = new (arena_.allocate(sizeof(ClassFile), alignof(ClassFile))) ClassFile{};
  // Done before the first bulkArray call, so the pool knows the owner that parseClassFile names
  // when it releases a failed class.
  if (classData_) classData_->setOwner(cf_);
  require(in_.u4() == 0xCAFEBABE);
  cf_->minorVersion = in_.u2();
  cf_->majorVersion = in_.u2();
  require(cf_->majorVersion >= 45 && cf_->majorVersion <= 48);
  readPool();
  checkPool();
  std::uint32_t flags = in_.u2() | kernel::class_flags::kLoadedAtRunTime;
  if (flags & acc::kInterface) require((flags & acc::kAbstract) && !(flags & acc::kFinal));
  require(!((flags & acc::kFinal) && (flags & acc::kAbstract)));
  // Must be set before the members are read, as readFields and readMethods ask isInterface().
  cf_->flags = flags;
  cf_->thisClass = classIndexAt(in_.u2());
  cf_->name = pool().className(cf_->thisClass);
  // A well-formed file that holds another class is reported as a missing class and not as a format
  // error.
  if (cf_->name != expected_) {
    std::string name(expected_);
    fail(ErrorKind::NoClassDefFoundError, "class not found: " + name + " (used in " + name + ")");
  }
  cf_->superClass = in_.u2();
  // Index 0 is not a Class entry and would fail classIndexAt, so the case of no superclass skips
  // it and leaves superName empty.
  if (cf_->superClass != 0) cf_->superName = pool().className(classIndexAt(cf_->superClass));
  std::uint16_t n = in_.u2();
  std::span<std::uint16_t> indexes = arena_.array<std::uint16_t>(n);
  std::span<std::string_view> interfaceNames = arena_.array<std::string_view>(n);
  for (std::uint16_t i = 0; i < n; ++i) {
    indexes[i] = classIndexAt(in_.u2());
    new (&interfaceNames[i]) std::string_view(pool().className(indexes[i]));
  }
  cf_->interfaceIndexes = indexes;
  cf_->interfaceNames = interfaceNames;
  readFields();
  readMethods();
  std::uint16_t attributes = in_.u2();
  for (std::uint16_t i = 0; i < attributes; ++i) {
    // Class attributes are not used, but each name index must still be a Utf8 entry and each
    // length must fit the input.
    attributeName();
    skipAttribute();
  }
  // Bytes after the last attribute make the file invalid.
  require(in_.left() == 0);
  return cf_;
}

// Format violations are caught inside guarded and raised again through fail, so they reach the
// caller as a failed Result like other errors. The message names the expected class, since the
// file's own name may not have been read.
Result<const ClassFile*> parseClassFile(const ParseInput& input, names::NameTables& names,
                                        names::ClassIndexer& classes, Arena& arena,
                                        ClassDataPool* classData) {
  Parser parser(input, names, classes, arena, classData);
  Result<const ClassFile*> result = guarded([&]() -> const ClassFile* {
    try {
      return parser.parse();
    } catch (const FormatViolation&) {
      fail(ErrorKind::Error, "class format error in " + std::string(input.expectedName));
    }
  });
  // A class that failed keeps nothing in the pool.
  if (!result.ok() && classData && parser.file()) classData->release(parser.file());
  return result;
}

}  // namespace brevanic::compiler::classfile
