/*
 * Turns the set of image classes into one assembly source holding the compiled code, class
 * records, VTables, strings, lookup tables and statics, along with a listing, a layout header,
 * stubs and a report. ImageWriter::write drives it in a fixed order: statics get their offsets,
 * methods are compiled against those offsets, string constants are gathered, and then the data is
 * written. The steps share maps keyed by class and method descriptor address, so a later step
 * finds the code word, size or name string an earlier one stored. Data structures refer to one
 * another through symbols, which lets a record name something that is written further down. Class
 * records are built in a separate buffer because the header and the string objects depend on
 * totals known once the records are done. Library classes whose layout disagrees with the kernel's
 * structures stop the build with an exception.
 */
#include "image_writer.h"

#include <algorithm>
#include <set>
#include <span>
#include <stdexcept>

#include "compiler/codegen/runtime_entry.h"
#include "compiler/link/record_flags.h"
#include "compiler/translate/linked_environment.h"
#include "compiler/verify/linked_class.h"
#include "layout/class_layout.h"
#include "layout/image_header.h"
#include "layout/library_layout.h"
#include "layout/lock_side_table.h"
#include "layout/record_words.h"
#include "layout/reference_map.h"
#include "layout/string_layout.h"
#include "symbols.h"

namespace brevanic::tools::image {

using compiler::link::FieldDesc;
using compiler::link::LinkClass;
using compiler::link::MethodDesc;
namespace acc = compiler::classfile::acc;
namespace kflags = kernel::class_flags;

namespace {

// Build constants of the descriptor.
constexpr std::uint32_t kThreadStackSize = 22000;
constexpr std::uint32_t kMaxThreadStackSize = 32768;
constexpr std::uint32_t kNativeStackHeadroom = 12500;
constexpr std::uint32_t kThreadTableSize = 64;
constexpr std::uint32_t kTimeSliceMicros = 10000;

std::runtime_error failure(const std::string& text) { return std::runtime_error(text); }

using FieldPlace = std::pair<std::string_view, std::size_t>;

// The instance fields of a class that native or compiled code reads at fixed offsets.
void checkFields(const LinkClass& c, std::span<const FieldPlace> fields) {
  // A static field of the same name does not count as a match. One missing field or one wrong
  // offset throws, so a mismatch ends the build here instead of showing up as native code reading
  // the wrong word.
  for (const auto& [name, offset] : fields) {
    const std::string_view wanted = name;
    auto f = std::find_if(c.fields.begin(), c.fields.end(),
                          [&](const FieldDesc& f) { return f.name == wanted && !f.isStatic(); });
    if (f == c.fields.end()) throw failure(c.name + " has no field " + std::string(name));
    // The conversion to an unsigned type turns a negative offset into a huge number, which cannot
    // equal an offsetof value, so such a field is reported as misplaced too.
    if (std::size_t(f->offset) != offset)
      throw failure(c.name + "." + std::string(name) + " is not where the kernel reads it");
  }
}

// A static int constant of a class that native or compiled code also knows.
void checkConstant(const LinkClass& c, std::string_view name, std::uint32_t value) {
  // The field has to be static and carry kConstantInRecord, because f->value holds a usable number
  // only for a constant kept in the record. A static that merely has the right name is reported as
  // having no constant.
  auto f = std::find_if(c.fields.begin(), c.fields.end(), [&](const FieldDesc& f) {
    return f.name == name && f.isStatic() && (f.flags & acc::kConstantInRecord);
  });
  if (f == c.fields.end()) throw failure(c.name + " has no constant " + std::string(name));
  if (f->value != value)
    throw failure(c.name + "." + std::string(name) + " is not the value the kernel uses");
}

// Each entry pairs the Java field name with the offset of its counterpart in the kernel structure.
// A field that moves on either side makes checkFields throw until both agree; a field added to the
// structure is checked once it has an entry here.
const FieldPlace kStringFields[] = {{"value", offsetof(kernel::StringObject, value)},
                                    {"offset", offsetof(kernel::StringObject, offset)},
                                    {"count", offsetof(kernel::StringObject, count)},
                                    {"internNext", offsetof(kernel::StringObject, internNext)},
                                    {"interned", offsetof(kernel::StringObject, interned)},
                                    {"imageFlag", offsetof(kernel::StringObject, imageFlag)}};
const FieldPlace kStringBufferFields[] = {{"value", offsetof(kernel::StringBufferObject, value)},
                                          {"count", offsetof(kernel::StringBufferObject, count)},
                                          {"shared", offsetof(kernel::StringBufferObject, shared)},
                                          {"reused", offsetof(kernel::StringBufferObject, reused)}};
const FieldPlace kVectorFields[] = {
    {"elementData", offsetof(kernel::VectorObject, elementData)},
    {"elementCount", offsetof(kernel::VectorObject, elementCount)},
    {"capacityIncrement", offsetof(kernel::VectorObject, capacityIncrement)}};

// Classes whose fields compiled code reads and writes in place of their small methods.
const std::pair<std::string_view, std::span<const FieldPlace>> kInlinedLayouts[] = {
    {"java.lang.StringBuffer", kStringBufferFields}, {"java.util.Vector", kVectorFields}};

std::string arraySymbol(std::string_view prefix, std::string_view className) {
  return std::string(prefix) + mangle(className);
}

// Passed to arrayHeaderWords, classRecordWords, stringWords and vtableWords as their way of
// turning a plain number into a Word.
Word constantWord(std::uint32_t value) { return Word::constant(value); }

}  // namespace

// The class set is held by reference and has to outlive the writer; write() also adds classes to
// it. The maps filled along the way use the addresses of LinkClass and MethodDesc objects as keys,
// so those objects must stay where they are until write() returns.
ImageWriter::ImageWriter(ImageClasses& classes, std::uint32_t maxRegionBytes)
    : classes_(classes), code_(maxRegionBytes) {}

// A null class gives an empty symbol. Callers pass the result to Word::reference, for a class
// without a superclass or a display depth the class does not reach.
std::string ImageWriter::classSymbolOf(const LinkClass* c) const {
  return c ? classSymbol(c->name) : std::string();
}

// Abstract classes have one too, though no object carries it: a suite class compiled on
// the device takes the entries of the slots it inherits from the nearest image class's
// VTable, and package-private methods have no member record to find them by.
bool ImageWriter::hasVTable(const LinkClass& c) const {
  return c.isArray() || (!c.isInterface() && !c.isPrimitive());
}

// Classes without a class file have no members to describe, and Internal classes get none even
// when they have a file. writeClassRecord relies on this when it reads c.file for a constant
// field.
bool ImageWriter::hasMemberRecords(const ImageClass& ic) const {
  return ic.kind != ClassKind::Internal && ic.link->file;
}

// Program classes keep records of all their members; the other kinds keep public and protected
// ones, so private and package-private members drop out. writeCodeNames uses the same test the
// other way round, which gives the compiled methods left out here an entry in the code-name table.
bool ImageWriter::recorded(const ImageClass& ic, std::uint32_t accessFlags) const {
  if (ic.kind == ClassKind::Program) return true;
  return (accessFlags & (acc::kPublic | acc::kProtected)) != 0;
}

// Needs layOutStatics to have run, since compiled code takes static addresses from statics_. Fills
// methodCode_, codeSize_, bodyOffset_ and natives_, and adds the strings the code mentions to the
// pool. The naming callbacks below are how the translator learns the symbol of whatever a method
// refers to.
void ImageWriter::compileMethods(std::vector<std::string>& warnings) {
  std::set<const LinkClass*> onUse;
  for (const ImageClass& ic : classes_.classes()) {
    if (ic.link && ic.initialisedOnUse) onUse.insert(ic.link);
  }
  compiler::translate::LinkNaming naming;
  auto symbol = [&](const std::string& name, std::int32_t offset) {
    return codegen::Target::symbol(code_.symbolId(name), offset);
  };
  naming.classRecord = [&](const LinkClass& c) { return symbol(classSymbol(c.name), 0); };
  // Targets are named by symbol and not looked up in methodCode_, because the callee may come
  // later in the compile loop and have no entry yet. The native test has to come first: a native
  // method has no bytecode and would otherwise be sent to the error trap.
  naming.methodEntry = [&](const MethodDesc& m) {
    if (m.flags & acc::kNative) return symbol(nativeSymbol(m.owner->name, m.name, m.descriptor), 0);
    if (!m.method || m.isAbstract() || !m.method->hasCode) return codegen::Target::code(code_.errorTrap());
    return symbol(methodSymbol(m.owner->name, m.name, m.descriptor), 0);
  };
  // Reference and primitive statics live in two areas under one symbol, so the field's own offset
  // counts from the base of its area. A primitive at offset 8 in a class whose primitiveBase is 24
  // is addressed as the statics symbol plus 32.
  naming.staticAddress = [&](const FieldDesc& f) {
    const Statics& s = statics_.at(f.owner);
    return symbol(std::string(kStaticsSymbol),
                  std::int32_t(f.isReference() ? s.referenceBase : s.primitiveBase) + f.offset);
  };
  naming.string = [&](std::string_view text) {
    // Malformed text gives a negative index, and string 0 then stands in so that translation can
    // go on. collectStrings runs later and throws for a malformed string constant in an image
    // class's pool.
    std::int64_t index = strings_.addModifiedUtf8(text);
    return symbol(StringPool::symbol(std::uint32_t(index < 0 ? 0 : index)), 0);
  };
  naming.initializer = [&](const LinkClass& used,
                           const LinkClass& current) -> std::optional<codegen::Target> {
    // Finds the initialiser that code in current has to call before touching used. Take C extends
    // B extends A, all initialised on use, where B has an initialiser and C has none: the answer
    // is B's entry, and A is not looked at.
    for (const LinkClass* c = &used; c; c = c->super) {
      // A class outside onUse has its initialiser run from the start-up list, so the search ends
      // here with nothing to call.
      if (!onUse.count(c)) return std::nullopt;
      if (const MethodDesc* clinit = staticInitializer(*c)) {
        // Code of a subclass of c needs no call, because initialising or instantiating the
        // subclass has already begun the initialisation of c.
        if (compiler::link::Linker::isSubclassOf(&current, c)) return std::nullopt;
        return naming.methodEntry(*clinit);
      }
    }
    return std::nullopt;
  };

  compiler::verify::Verifier verifier;
  for (const ImageClass& ic : classes_.classes()) {
    if (!ic.link || !ic.link->file) continue;
    // A class that fails verification stays in the image: each of its methods with code
    // raises the verify error when it is called.
    auto facts = compiler::verify::verifyLinkedClass(verifier, classes_.linker(), *ic.link);
    if (!facts.ok()) {
      // Running out of memory says nothing about the class itself, so it ends the build. Treated
      // like the other errors, it would leave a sound class in the image with methods that raise a
      // verify error.
      if (facts.error().kind == compiler::ErrorKind::OutOfMemory) {
        throw failure(ic.link->name + ": " + facts.error().message);
      }
      warnings.push_back(ic.link->name + " not verified: " + facts.error().message);
    }
    for (const MethodDesc& m : ic.link->methods) {
      // Descriptors owned by another class are passed over, so a method is compiled under its
      // owner and its entries in the maps are set once.
      if (!m.method || m.owner != ic.link) continue;
      if (m.flags & acc::kNative) {
        std::string symbol = nativeSymbol(ic.link->name, m.name, m.descriptor);
        // A native gets a code word but no entry in codeSize_ or bodyOffset_. Its member record
        // therefore shows size 0, and writeCodeNames leaves it out.
        natives_.insert(symbol);
        methodCode_[&m] = Word::address(symbol);
      } else if (!m.isAbstract() && m.method->hasCode) {
        compiler::translate::LinkedEnvironment environment(classes_.linker(), naming, *ic.link, m);
        // The verifier's facts are indexed by the method's position in the class file, found by
        // pointer subtraction, so m.method must point into that file's own methods array. Both
        // branches yield a range with a symbol, which keeps an unverified method callable.
        const MethodRange& range =
            facts.ok() ? code_.compile(*ic.link, m,
                                       (*facts)[std::size_t(m.method - ic.link->file->methods.data())],
                                       environment, ic.kind == ClassKind::Program)
                       : code_.failed(*ic.link, m, facts.error());
        methodCode_[&m] = Word::address(range.symbol);
        // Size and body offset both count from the entry. With entry 0x400, body 0x40C and end
        // 0x460, the size is 0x60 and the body offset 12.
        codeSize_[&m] = range.end - range.entry;
        bodyOffset_[&m] = range.body - range.entry;
        // A method that could not be compiled is reported but does not stop the build; its symbol
        // is already in methodCode_.
        if (!range.failure.empty()) {
          warnings.push_back(range.javaName + " not compiled: " + range.failure);
        }
      }
    }
  }
  classes_.linker().clearContext();
}

// Adds the body offset to a copy of the code word, so methodCode_ keeps the entry that includes
// the guard. With a body offset of 12 the result is the method's symbol plus 12. An initialiser
// without a recorded offset gives its plain code word.
Word ImageWriter::initializerBody(const MethodDesc& clinit) const {
  Word code = methodCode(clinit);
  auto found = bodyOffset_.find(&clinit);
  if (found != bodyOffset_.end()) code.value += found->second;
  return code;
}

// Meaningful once compileMethods has run. Abstract methods and others without an entry resolve to
// the error trap, so record and table slots filled from here hold the address of real code.
Word ImageWriter::methodCode(const MethodDesc& m) const {
  auto found = methodCode_.find(&m);
  if (found != methodCode_.end()) return found->second;
  return errorTrapWord();
}

Word ImageWriter::errorTrapWord() const { return code_.codeWord(code_.errorTrap()); }

// Runs after addNewClasses, because writeClassRecord looks up the name string of each linked class
// with at() and would throw for a class that joined later.
void ImageWriter::collectStrings() {
  for (const ImageClass& ic : classes_.classes()) {
    if (!ic.link) continue;
    std::u16string name(ic.link->name.begin(), ic.link->name.end());
    nameString_[ic.link] = strings_.add(name);
  }
  for (const ImageClass& ic : classes_.classes()) {
    if (!ic.link || !ic.link->file) continue;
    const auto& pool = ic.link->file->pool;
    // Constant pool indices start at 1 in the class file format.
    for (std::uint32_t i = 1; i < pool.count(); ++i) {
      if (pool.tag(i) != compiler::classfile::CpTag::String) continue;
      // A negative index means the text could not be decoded. Stopping here is what lets later
      // code use the index of a string constant without testing it again.
      if (strings_.addModifiedUtf8(pool.string(i)) < 0) {
        throw failure(ic.link->name + ": string constant is not modified UTF-8");
      }
    }
  }
}

// Gives the reference statics of all classes one unbroken run at the start, so the header can
// describe them with a single start and end. Primitive statics follow, each class starting on an
// 8-byte boundary. Array classes that join afterwards have no entry in statics_, and need none
// because arrays declare no static fields.
void ImageWriter::layOutStatics() {
  std::uint32_t references = 0;
  for (const ImageClass& ic : classes_.classes()) {
    if (!ic.link) continue;
    statics_[ic.link].referenceBase = references;
    // A reference takes 4 bytes. Classes with 3 and 2 reference statics get bases 0 and 12, and
    // the run ends at 20.
    references += ic.link->staticReferences * 4;
  }
  // Rounds up to a multiple of 8, so a run ending at 20 puts the first primitive area at 24. If
  // that class has 10 bytes of primitive data, the next area starts at 40, since 34 rounds up to
  // 40.
  std::uint32_t primitives = (references + 7) & ~7u;
  for (const ImageClass& ic : classes_.classes()) {
    if (!ic.link) continue;
    statics_[ic.link].primitiveBase = primitives;
    primitives = (primitives + ic.link->staticDataSize + 7) & ~7u;
  }
  referenceStaticBytes_ = references;
  staticBytes_ = primitives;
}

// The same calculation as naming.staticAddress, giving a data word instead of a code target; the
// two must stay in step or records and compiled code would disagree about where a static lives.
Word ImageWriter::staticAddress(const FieldDesc& f) const {
  const Statics& s = statics_.at(f.owner);
  return Word::address(kStaticsSymbol,
                       (f.isReference() ? s.referenceBase : s.primitiveBase) + f.offset);
}

std::uint32_t ImageWriter::recordFlags(const ImageClass& ic) const {
  return compiler::link::recordFlags(*ic.link, {.initialisedLazily = ic.initialisedOnUse,
                                                .named = ic.kind == ClassKind::Api,
                                                .visibleByName = ic.visibleByName});
}

// Writes a complete Java array object, with its symbol at the header so that the symbol is the
// object's address. It aligns and labels at the current position, so it must not be called halfway
// through another structure.
void ImageWriter::writeArray(AsmWriter& out, const std::string& symbol,
                             std::string_view arrayClass, const std::vector<Word>& elements) {
  // The header refers to the array class's VTable by symbol. Checking for the class here gives a
  // clear message where the linker would otherwise report an undefined symbol.
  if (!classes_.find(arrayClass)) throw failure("the image has no class " + std::string(arrayClass));
  out.align(8);
  out.label(symbol, true);
  for (const Word& w : kernel::arrayHeaderWords(Word::address(vtableSymbol(arrayClass)),
                                                kernel::kSharedImageLockWord,
                                                std::uint32_t(elements.size()), constantWord))
    out.word(w);
  for (const Word& w : elements) out.word(w);
}

// The record is followed directly by its member records, methods first and then fields, four words
// each. Both lists are gathered before anything is written because their sizes go into the fixed
// part. position is the class's rank among linked classes and determines its lock word.
void ImageWriter::writeClassRecord(AsmWriter& out, const ImageClass& ic, std::uint32_t position) {
  const LinkClass& c = *ic.link;
  std::vector<const MethodDesc*> methods;
  std::vector<const FieldDesc*> fields;
  if (hasMemberRecords(ic)) {
    for (const MethodDesc& m : c.methods) {
      if (m.method && m.owner == &c && recorded(ic, m.flags)) methods.push_back(&m);
    }
    for (const FieldDesc& f : c.fields) {
      if (f.owner == &c && recorded(ic, f.flags)) fields.push_back(&f);
    }
  }
  // The interface array goes out before the record's own label; written later, it would split the
  // record from its member records.
  if (!c.interfaces.empty()) {
    std::vector<Word> interfaces;
    for (const LinkClass* i : c.interfaces) interfaces.push_back(Word::address(classSymbol(i->name)));
    writeArray(out, arraySymbol("ci_interfaces_", c.name), "[Ljava.lang.Class;", interfaces);
  }

  // Both words stay 0 when the class has no such method. The constructor is sought among all the
  // class's own methods, so one that gets no member record, such as a private one in an API class,
  // is still found.
  Word constructor = Word::constant(0), initializer = Word::constant(0);
  for (const MethodDesc& m : c.methods) {
    if (m.owner != &c || !m.method) continue;
    if (m.name == "<init>" && m.descriptor == "()V") constructor = methodCode(m);
  }
  if (const MethodDesc* clinit = staticInitializer(c)) initializer = initializerBody(*clinit);

  // For an array class the superclass word holds the element class.
  const LinkClass* super = c.isArray() ? c.element : c.super;
  // An array class has the slots of java.lang.Object, which its VTable holds.
  std::uint32_t slots = c.virtualSlots;
  if (c.isArray()) slots = classes_.find("java.lang.Object")->link->virtualSlots;
  kernel::ClassRecordContent<Word> record;
  record.classVTable = Word::address(vtableSymbol("java.lang.Class"));
  record.lockWord = kernel::imageClassLockWord(position);
  record.flags = recordFlags(ic);
  record.name = Word::reference(StringPool::symbol(nameString_.at(&c)));
  record.superclass = Word::reference(classSymbolOf(super));
  record.interfaces =
      Word::reference(c.interfaces.empty() ? std::string() : arraySymbol("ci_interfaces_", c.name));
  record.instanceSize = c.instanceSize;
  // Depth sits in the low half and the slot count in the high half: depth 2 with 15 slots gives
  // 0x000F0002. A depth above 0xFFFF would run into the slot count.
  record.depthAndSlots = std::uint32_t(c.depth) | slots << 16;
  record.vtable = Word::reference(hasVTable(c) ? vtableSymbol(c.name) : std::string());
  record.constructor = constructor;
  record.staticInitializer = initializer;
  // The class index takes the low half; the cast to 16 bits leaves the upper half zero.
  record.indexAndLoader = std::uint16_t(c.index);
  // Field count high, method count low: 3 fields and 5 methods give 0x00030005. The counts must
  // match the member records written below, as they are what tells a reader where the methods end
  // and the fields begin.
  record.memberCounts = std::uint32_t(fields.size()) << 16 | std::uint32_t(methods.size());
  const auto words = kernel::classRecordWords(record, constantWord);
  out.align(8);
  out.label(classSymbol(c.name), true);
  for (const Word& w : words) out.word(w);

  for (const MethodDesc* m : methods) {
    std::uint32_t flags = kernel::method_flags::kAlways | (m->flags & kflags::kAccessMask);
    if (m->name == "<init>") flags |= kernel::method_flags::kConstructor;
    out.word(flags);
    out.word(kernel::memberKey(m->signatureValue, m->nameValue));
    out.word(methodCode(*m));
    auto size = codeSize_.find(m);
    // Clamped so that a large method cannot overflow its half word: 70000 bytes is recorded as
    // 65535. A method without compiled code has size 0. A method of 0x120 bytes in slot 7 gives
    // 0x01200007.
    std::uint32_t bytes = size == codeSize_.end() ? 0 : std::min<std::uint32_t>(size->second, 0xFFFF);
    std::uint32_t slot = m->slot < 0 ? kernel::kNotVirtualSlot : std::uint32_t(m->slot);
    out.word(Word::constant(bytes << 16 | slot));
  }
  for (const FieldDesc* f : fields) {
    bool constant = f->flags & acc::kConstantInRecord;
    std::uint32_t flags = kernel::field_flags::kNamed | (f->flags & kflags::kAccessMask);
    if (constant) flags |= kernel::field_flags::kConstant;
    out.word(flags);
    out.word(kernel::memberKey(f->typeValue, f->nameValue));
    // A field that is not a constant is described by where it lives: a static by its address, an
    // instance field by its offset in the object. The zero word keeps the record at four words.
    if (!constant) {
      out.word(f->isStatic() ? staticAddress(*f) : Word::constant(std::uint32_t(f->offset)));
      out.word(0);
    } else if (f->isReference()) {
      // For a reference constant f->value is a constant pool index. This call may still add to the
      // string pool, which is why records are built before the header and the strings.
      std::int64_t s = strings_.addModifiedUtf8(c.file->pool.string(f->value));
      out.word(Word::reference(StringPool::symbol(std::uint32_t(s))));
      out.word(0);
    } else if (f->typeValue == compiler::names::kTypeLong ||
               f->typeValue == compiler::names::kTypeDouble) {
      // The constant 0x100000002L is written as 2 and then 1.
      out.word(f->value2);  // low word, then the high word in place of the zero word
      out.word(f->value);
    } else {
      out.word(f->value);
      out.word(0);
    }
  }
}

// Lays out the reference map, display, class record, method slots and interface groups as one run
// of words. Slots and interface methods without an implementation get the error trap, so a call
// through them lands in code instead of at address zero.
void ImageWriter::writeVTable(AsmWriter& out, const LinkClass& c) {
  auto dispatch = classes_.linker().buildDispatch(c);
  if (!dispatch.ok()) throw failure(c.name + ": " + dispatch.error().message);
  const compiler::link::DispatchTables& d = *dispatch;
  kernel::VTableContent<Word> v;
  v.referenceMap = kernel::referenceMapWords(d.referenceOffsets);
  // Depth 0 has no entry, so the class at depth n sits at index n - 1.
  for (int depth = 1; depth <= kernel::kVTableDisplayDepthMax; ++depth)
    v.display[depth - 1] = Word::reference(classSymbolOf(d.display[depth - 1]));
  v.sizeWord = d.sizeWord;
  v.classRecord = Word::address(classSymbol(c.name));
  for (const MethodDesc* m : d.slots) v.slots.push_back(m ? methodCode(*m) : errorTrapWord());
  for (const auto& group : d.interfaces) {
    kernel::VTableContent<Word>::Group g{Word::address(classSymbol(group.interface->name)), {}};
    for (const MethodDesc* m : group.methods) g.methods.push_back(m ? methodCode(*m) : errorTrapWord());
    v.groups.push_back(std::move(g));
  }
  const std::string groupPrefix = "ci_itable_" + mangle(c.name) + "_";
  // Must build the same names as the labels placed in the loop below, since the words of the
  // VTable point to the groups through them.
  auto group = [&](std::size_t g) { return Word::address(groupPrefix + std::to_string(g)); };
  // Gives the word index at which the VTable symbol and each interface group belong. It has to be
  // computed from the same v as the words, after all slots and groups have been added.
  const kernel::VTablePlacement place = kernel::placeVTable(v);
  const std::vector<Word> words = kernel::vtableWords(v, constantWord, group);
  out.align(4);
  std::size_t nextGroup = 0;
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (i == place.vtableWord) out.label(vtableSymbol(c.name), true);
    // One label is placed per word and nextGroup moves on only at a match, so groupWords must be
    // strictly ascending. With group starts 20 and 26, label 0 goes before word 20 and label 1
    // before word 26.
    if (nextGroup < place.groupWords.size() && i == place.groupWords[nextGroup])
      out.label(groupPrefix + std::to_string(nextGroup++), false);
    out.word(words[i]);
  }
}

// Must follow the building of all class records, which can still add strings; the chain links and
// bucket heads have to cover the final pool. It also uses recordCount_ for the lock words.
void ImageWriter::writeStrings(AsmWriter& out) {
  const ImageClass* stringClass = classes_.find("java.lang.String");
  if (!stringClass) throw failure("the image has no class java.lang.String");
  const LinkClass& sc = *stringClass->link;
  // The objects below are written with the kernel's fixed layout, so a field beyond that size
  // would lie outside the object.
  if (std::uint32_t(sc.instanceSize) > kernel::kStringObjectBytes) {
    throw failure("java.lang.String instances exceed the image's 32-byte string objects");
  }
  // The kernel's string layout is the one written; the class must agree with it.
  checkFields(sc, kStringFields);
  // Compiled code reads and writes these in place of the library's small methods.
  for (const auto& [name, fields] : kInlinedLayouts) {
    // These classes are optional in an image, so an absent one is skipped, unlike java.lang.String
    // above.
    if (const ImageClass* c = classes_.find(name)) checkFields(*c->link, fields);
  }
  // The runtime routine that stands in for a reused buffer's toString copies as long a line
  // as the method does.
  if (const ImageClass* c = classes_.find("java.lang.StringBuffer")) {
    checkConstant(*c->link, "COPIED_LENGTH", BREVANIC_BUFFER_COPIED_LENGTH);
  }

  const std::vector<std::int64_t> next = strings_.chainLinks();
  const std::uint32_t count = std::uint32_t(strings_.size());
  for (std::uint32_t i = 0; i < count; ++i) {
    kernel::StringContent<Word> string;
    string.stringVTable = Word::address(vtableSymbol("java.lang.String"));
    string.lockWord = kernel::imageStringLockWord(i, recordCount_, count);
    // All strings share one character array, and the index counts 16-bit units: a string starting
    // at character 10 lies 20 bytes in.
    string.characters = Word::address(kCharactersSymbol, 2 * std::int64_t(strings_.characterIndex(i)));
    string.count = std::uint32_t(strings_.text(i).size());
    // Links the strings of one intern bucket. If a bucket's head is string 4, next[4] is 1 and
    // next[1] is negative, the chain runs from 4 to 1 and ends there.
    string.internNext =
        Word::reference(next[i] < 0 ? std::string() : StringPool::symbol(std::uint32_t(next[i])));
    const auto words = kernel::stringWords(string, constantWord);
    out.align(8);
    out.label(StringPool::symbol(i), false);
    for (const Word& w : words) out.word(w);
  }
  out.align(4);
  out.label(kCharactersSymbol, true);
  for (char16_t c : strings_.characters()) out.half(c);

  std::vector<Word> heads;
  // A negative head marks an empty bucket. The position in this array is the bucket number, so
  // empty buckets still need their element.
  for (std::int64_t head : strings_.bucketHeads()) {
    heads.push_back(Word::reference(head < 0 ? std::string() : StringPool::symbol(std::uint32_t(head))));
  }
  writeArray(out, "ci_intern_table", "[Ljava.lang.String;", heads);
}

// Produces an int array whose first element is the shift and whose remaining elements are bucket
// addresses, so bucket b is element b + 1 and 256 buckets make 257 elements. Empty buckets share
// ci_empty_bucket. The raw bucket bytes come first and may end at an odd address; writeArray
// aligns again before the array.
void ImageWriter::writeNameTable(AsmWriter& out, const std::string& symbol,
                                 const compiler::names::ImageTableBuilder& table) {
  std::vector<Word> words = {Word::constant(table.shape().shift)};
  for (std::uint32_t b = 0; b < table.shape().buckets; ++b) {
    auto bytes = table.bucket(b);
    if (bytes.empty()) {
      words.push_back(Word::address("ci_empty_bucket"));
      continue;
    }
    std::string bucketSymbol = symbol + "_" + std::to_string(b);
    out.label(bucketSymbol, false);
    out.bytes(bytes.data(), bytes.size());
    words.push_back(Word::address(bucketSymbol));
  }
  writeArray(out, symbol, "[I", words);
}

// The table is a group count followed by the groups. A group has one word with class index and
// pair count, then a code address and a size-and-name word for each method. Groups are collected
// first because their number has to precede them.
void ImageWriter::writeCodeNames(AsmWriter& out) {
  std::vector<Word> words;
  std::uint32_t groups = 0;
  std::uint32_t index = 0;
  for (const ImageClass& ic : classes_.classes()) {
    // Counts unlinked classes as well, so the index matches the class's element in ci_class_table,
    // where such classes hold a zero.
    const std::uint32_t classIndex = index++;
    if (!ic.link) continue;
    std::vector<Word> pairs;
    for (const MethodDesc& m : ic.link->methods) {
      if (!m.method || m.owner != ic.link) continue;
      // These methods can already be found through their member records.
      if (hasMemberRecords(ic) && recorded(ic, m.flags)) continue;
      const auto size = codeSize_.find(&m);
      if (size == codeSize_.end()) continue;
      pairs.push_back(methodCode(m));
      // Size goes in the high half, clamped to 16 bits, and the name value in the low half: 0x84
      // bytes with name value 0x1A2 give 0x008401A2.
      pairs.push_back(Word::constant(std::min<std::uint32_t>(size->second, 0xFFFF) << 16 | m.nameValue));
    }
    if (pairs.empty()) continue;
    ++groups;
    // Each method contributed two words, hence the division. Class 12 with 3 methods gives
    // 0x000C0003.
    words.push_back(Word::constant(classIndex << 16 | std::uint32_t(pairs.size() / 2)));
    words.insert(words.end(), pairs.begin(), pairs.end());
  }
  out.align(4);
  out.label("ci_code_names", false);
  out.word(groups);
  for (const Word& w : words) out.word(w);
}

// Needs recordCount_, referenceStaticBytes_ and the final number of strings, so it runs after the
// class records have been built even though its output stands before them.
void ImageWriter::writeHeader(AsmWriter& out) {
  // Words that are not set below stay zero.
  std::vector<Word> header(kernel::kImageHeaderWords, Word::constant(0));
  // Turns a byte offset into a word index, so offset 8 is word 2. Each field set this way must be
  // 4 bytes wide and lie within kImageHeaderWords.
  auto set = [&](std::size_t offset, Word w) { header[offset / 4] = std::move(w); };
  using H = kernel::ImageHeader;
  set(offsetof(H, staticDataStart), Word::address(kStaticsSymbol));
  set(offsetof(H, staticDataEnd), Word::address(kStaticsEndSymbol));
  set(offsetof(H, imageStart), Word::address(kHeaderSymbol));
  set(offsetof(H, staticInitializers), Word::address("ci_static_initializers"));
  set(offsetof(H, methodNameTable), Word::address("ci_method_names"));
  set(offsetof(H, fieldNameTable), Word::address("ci_field_names"));
  set(offsetof(H, signatureTable), Word::address("ci_signatures"));
  set(offsetof(H, internTable), Word::address("ci_intern_table"));
  set(offsetof(H, classTable), Word::address("ci_class_table"));
  set(offsetof(H, threadStackSize), Word::constant(kThreadStackSize));
  set(offsetof(H, maxThreadStackSize), Word::constant(kMaxThreadStackSize));
  set(offsetof(H, referenceStaticsStart), Word::address(kStaticsSymbol));
  set(offsetof(H, referenceStaticsEnd), Word::address(kStaticsSymbol, referenceStaticBytes_));
  // The side table is sized from the largest lock word in the image: that of string 0 when there
  // are strings, otherwise that of the last class record.
  std::uint32_t largestLock = strings_.size()
                                  ? kernel::imageStringLockWord(0, recordCount_, std::uint32_t(strings_.size()))
                                  : kernel::imageClassLockWord(recordCount_ - 1);
  set(offsetof(H, lockSideTableSlots), Word::constant(kernel::sideTableSlots(largestLock)));
  set(offsetof(H, nativeStackHeadroom), Word::constant(kNativeStackHeadroom));
  set(offsetof(H, threadTableSize), Word::constant(kThreadTableSize));
  set(offsetof(H, timeSliceMicros), Word::constant(kTimeSliceMicros));
  set(offsetof(H, codeRegionTrailer), Word::address("ci_code_regions"));
  set(offsetof(H, codeNameTable), Word::address("ci_code_names"));
  set(offsetof(H, sentinelSize), Word::constant(kernel::kSentinelSize));

  out.section(".data");
  out.align(8);
  out.label(kHeaderSymbol, true);
  for (const Word& w : header) out.word(w);
  out.label("ci_code_regions", true);
  // The region count comes first, then one map address per region, and last the address of the
  // header.
  out.word(std::uint32_t(code_.regionCount()));
  for (std::size_t r = 0; r < code_.regionCount(); ++r) out.word(Word::address(ImageCode::mapSymbol(r)));
  out.word(Word::address(kHeaderSymbol));
}

ImageOutput ImageWriter::write() {
  ImageOutput result;
  // Has to come before compilation, which builds static offsets into the code.
  layOutStatics();
  compileMethods(result.warnings);
  // Array classes the code names join the image before anything is written.
  classes_.addNewClasses();
  collectStrings();
  code_.finish();
  recordCount_ = 0;
  // Only linked classes have records. The count is taken after the new classes have joined and has
  // to equal the final value of position below, as the lock words of strings are computed from it.
  for (const ImageClass& ic : classes_.classes()) recordCount_ += ic.link ? 1 : 0;

  std::vector<const LinkClass*> withInitializer;
  for (const ImageClass& ic : classes_.classes()) {
    // Classes initialised on use are left out, since compiled code calls their initialisers
    // through naming.initializer.
    if (ic.link && !ic.initialisedOnUse && staticInitializer(*ic.link)) {
      withInitializer.push_back(ic.link);
    }
  }
  initOrder_ = orderInitializers(withInitializer);

  // A cycle is reported but does not stop the build.
  for (const std::string& cycle : initOrder_.cycles) {
    result.warnings.push_back("static initialisers depend on each other: " + cycle);
  }

  AsmWriter out;
  out.raw("@ The class image, written by the image builder.");
  out.raw("\t.syntax unified\n\t.arm");
  // An empty section of this name tells the GNU linker that the code needs no executable stack.
  out.raw("\t.section .note.GNU-stack,\"\",%progbits");
  code_.write(out);

  // Class records go first so that string constants held in field records are all known
  // before the strings are written.
  AsmWriter records;
  std::uint32_t position = 0;
  std::vector<Word> table;
  for (const ImageClass& ic : classes_.classes()) {
    if (!ic.link) {
      // The empty element keeps later classes at the index that writeCodeNames gives them.
      table.push_back(Word::constant(0));
      continue;
    }
    // position advances for linked classes alone, whereas the table index counts all of them.
    writeClassRecord(records, ic, position++);
    table.push_back(Word::address(classSymbol(ic.link->name)));
    if (hasVTable(*ic.link)) writeVTable(records, *ic.link);
  }
  writeArray(records, "ci_class_table", "[Ljava.lang.Class;", table);

  // Goes into the output ahead of the records, though it is computed after them.
  writeHeader(out);
  out.raw(records.text());
  writeStrings(out);
  out.label("ci_empty_bucket", false);
  out.word(0);
  writeNameTable(out, "ci_method_names", classes_.methodNames());
  writeNameTable(out, "ci_field_names", classes_.fieldNames());
  writeNameTable(out, "ci_signatures", classes_.signatures());
  out.align(4);
  out.label("ci_static_initializers", true);
  // Listed in the order chosen by orderInitializers, so that dependencies run first where no cycle
  // prevents it. The zero word after the loop ends the list.
  for (const LinkClass* c : initOrder_.classes) out.word(initializerBody(*staticInitializer(*c)));
  out.word(0);
  // The image's writable data runs from the header to here; the runtime keeps a copy to
  // start the class side again from the image as built.
  out.label("ci_image_data_end", true);
  // Outside the image's data, which the runtime keeps a copy of: nothing writes it.
  out.section(".section .rodata");
  writeCodeNames(out);

  // The statics take no room in the image file and start out as zero. The 8-byte alignment here is
  // what makes the offsets rounded in layOutStatics into aligned addresses.
  out.section(".bss");
  out.align(8);
  out.label(kStaticsSymbol, true);
  out.space(staticBytes_);
  out.label(kStaticsEndSymbol, true);

  result.assembly = out.text();
  result.listing = code_.listing();
  result.layoutHeader = layoutHeader();
  result.stubs = stubRuntime();
  const auto& stats = code_.stats();
  result.report = std::to_string(stats.methods) + " methods compiled, " +
                  std::to_string(stats.callSites) + " call sites, " + std::to_string(stats.polls) +
                  " reschedule polls (" + std::to_string(stats.unpolledBackEdges) +
                  " back edges of short loops without), " + std::to_string(stats.pollsWithReferencesMoved) +
                  " with references moved home, " + std::to_string(stats.frameless) +
                  " without a frame, " + std::to_string(stats.stackInRegistersOnly) +
                  " with stack homes in registers alone (" +
                  std::to_string(stats.stackInRegistersRefused) + " tried so in vain), " +
                  std::to_string(stats.guardedLoops) + " loops with guarded bounds checks, " +
                  std::to_string(stats.selects) + " selects, " +
                  std::to_string(stats.rangeTests) + " range tests, " + std::to_string(stats.loopRegisters) +
                  " loops keeping values in scratch registers (" +
                  std::to_string(stats.loopRegistersRefused) + " methods translated again without), " +
                  std::to_string(stats.loopsMovedToPage) + " loop heads moved onto a new page (" +
                  std::to_string(stats.loopsPlacedAgain) + " methods translated again for them)";
  return result;
}

}  // namespace brevanic::tools::image
