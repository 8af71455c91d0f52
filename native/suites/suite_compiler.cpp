#include "suites/suite_compiler.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <map>
#include <new>
#include <optional>
#include <set>
#include <unordered_map>
#include <vector>

#include "compiler/classfile/swap_record.h"
#include "compiler/codegen/arm_code_generator.h"
#include "compiler/codegen/block_code_sink.h"
#include "compiler/codegen/code_address.h"
#include "compiler/codegen/compile_errors.h"
#include "compiler/link/linker.h"
#include "compiler/link/record_flags.h"
#include "compiler/translate/linked_environment.h"
#include "compiler/translate/method_compiler.h"
#include "compiler/verify/linked_class.h"
#include "kernel/classes/class_records.h"
#include "kernel/strings/modified_utf8.h"
#include "layout/class_layout.h"
#include "layout/reference_map.h"
#include "layout/string_layout.h"
#include "suites/entry_names.h"
#include "suites/image_views.h"
#include "suites/suite_class_source.h"
#include "suites/swap_file.h"
#include "system/text_conversion.h"

namespace brevanic::suites {

namespace {

using codegen::Target;
using compiler::ErrorKind;
using compiler::link::LinkClass;
using compiler::link::MethodDesc;
using kernel::Address;
namespace acc = compiler::classfile::acc;

}  // namespace

class SuiteBuilder {
 public:
  SuiteBuilder(const JarFile& jar, const ImageViews& views, const SuiteTarget& target,
               const CompileMemory& memory)
      : jar_(jar),
        target_(target),
        views_(views),
        names_(views_.nameTables()),
        classData_(memory.classDataBudget),
        source_(jar, views_, &classData_),
        linker_(*names_, source_, {.indexMode = compiler::link::IndexMode::RunTime, .classData = &classData_}),
        generator_(sink_),
        compiler_(generator_, sink_) {
    errorTrap_ = generator_.trapEntry(codegen::RuntimeEntry::ErrorTrap);
    compiler_.stopWhen(&stop_);
    verifier_.stopWhen(&stop_);
    setUpNaming();
    if (!memory.swapPath.empty()) {
      try {
        swap_.emplace(memory.swapPath, memory.swapName);
      } catch (const SwapFileError& error) {
        throw SuiteCompileError(SuiteCompileError::kSwapFile, error.what());
      }
    }
  }

  // Defining and linking, entry by entry in directory order.
  bool defineEntry(const JarEntry& entry) {
    std::optional<std::string> className = classNameOfEntry(entry.name);
    if (!className) return false;
    met_ = true;
    const std::string& name = *className;
    entryNames_.insert(name);
    if (views_.holds(name)) {
      target_.console("ZOLT Warning: attempt to override class " + name);
      return true;
    }
    if (views_.inSystemPackage(name)) {
      classFailed("define", name, {ErrorKind::Error, "System packages not allowed for loaded class " + name});
      return true;
    }
    std::vector<std::uint8_t> bytes;
    try {
      bytes = jar_.readEntryBytes(entry, true);
    } catch (const JarError&) {
      throw SuiteCompileError(SuiteCompileError::kFailed, name + " not found");
    }
    std::optional<compiler::Result<LinkClass*>> found;
    try {
      source_.preload(name, std::move(bytes));
      found.emplace(linker_.lookupClass(name));
    } catch (const std::bad_alloc&) {
    }
    source_.giveBackBytes();
    if (!found || (!found->ok() && found->error().kind == ErrorKind::OutOfMemory)) {
      if (swap_) target_.console("ZOLT Warning: Out of memory. Unable to define class '" + name + "'.");
      outOfMemory();
    }
    compiler::Result<LinkClass*> c = std::move(*found);
    // The class, and the superclasses it pulled in, wait in the swap file for the passes.
    swapOut(nullptr);
    if (!c.ok()) {
      const bool format = c.error().message.starts_with("class format error");
      classFailed(format ? "define" : "prepare", name, c.error());
      return true;
    }
    if ((*c)->file != nullptr && seen_.insert(*c).second) classes_.push_back(*c);
    return true;
  }

  std::size_t endLoading() {
    if (!met_) throw SuiteCompileError(0, "no class in the suite");
    // Classes named as superclasses, interfaces or in descriptors that neither the JAR nor
    // the image holds. A platform class the image hides is not missing: the classes that
    // name it fail to link on their own.
    for (const LinkClass* c : linker_.classes()) {
      if (c->image || c->name.starts_with('[') || c->isPrimitive() || c->file != nullptr ||
          entryNames_.count(c->name) != 0 || views_.holds(c->name))
        continue;
      warn("prepare", c->name, "missing class");
    }
    layOutStatics();
    return classes_.size();
  }

  CompileStep compileNext() {
    try {
      if (stop_.load(std::memory_order_relaxed)) throw compiler::CompileStopped();
      if (current_ != nullptr) {
        const bool more = compileNextMethod();
        swapOut(current_);
        return more ? CompileStep::kMoreOfClass : CompileStep::kClassDone;
      }
      while (next_ < classes_.size()) {
        const LinkClass* c = classes_[next_++];
        if (!c->isLinked()) continue;
        const bool more = beginClass(*c);
        swapOut(current_);
        return more ? CompileStep::kMoreOfClass : CompileStep::kClassDone;
      }
    } catch (const compiler::CompileStopped&) {
      current_ = nullptr;
      next_ = classes_.size();
    } catch (const codegen::CompilerOutOfMemoryError& error) {
      codeSpaceFull(error.what());
    } catch (const std::bad_alloc&) {
      outOfMemory();
    } catch (const SwapFileError& error) {
      throw SuiteCompileError(SuiteCompileError::kSwapFile, error.what());
    }
    linker_.clearContext();
    return CompileStep::kNone;
  }

  void stop() { stop_ = true; }

  std::size_t nextStepBytes() const {
    if (current_ != nullptr) {
      for (std::size_t i = method_; i < current_->methods.size(); ++i)
        if (hasCode(*current_, current_->methods[i])) return codeBytes(current_->methods[i]);
      return 0;
    }
    for (std::size_t i = next_; i < classes_.size(); ++i) {
      const LinkClass& c = *classes_[i];
      if (!c.isLinked()) continue;
      std::size_t bytes = 0;
      for (const MethodDesc& m : c.methods) {
        if (!hasCode(c, m)) continue;
        const std::size_t more = codeBytes(m);
        bytes = more > SIZE_MAX - bytes ? SIZE_MAX : bytes + more;
      }
      return bytes;
    }
    return 0;
  }

  CompiledSuite finish() { return result(); }

 private:
  void warn(std::string_view phase, std::string_view name, const std::string& message) {
    target_.console("ZOLT Warning: " + std::string(phase) + " " + std::string(name) + ": " + message);
  }

  // Reports a class of the JAR that failed and keeps its error for lookups by name.
  void classFailed(std::string_view phase, const std::string& name, const compiler::Error& error) {
    warn(phase, name, error.message);
    failed_.push_back({name,
                       error.kind == ErrorKind::NoClassDefFoundError ? FailureKind::NoClassDefFoundError
                                                                     : FailureKind::Error,
                       error.message});
  }

  [[noreturn]] static void outOfMemory() {
    throw SuiteCompileError(SuiteCompileError::kOutOfMemory, "Out of memory.");
  }

  // The compiled code passed a limit of the device, which the message names.
  [[noreturn]] static void codeSpaceFull(const char* limit) {
    throw SuiteCompileError(SuiteCompileError::kCodeSpaceFull, limit);
  }

  // The bulky class data: a class's stays in memory only while a pass works on it.
  static compiler::classfile::ClassFile& fileOf(const LinkClass& c) {
    // Parsed classes are made mutable and only handed out as const.
    return const_cast<compiler::classfile::ClassFile&>(*c.file);
  }

  // With swapping, writes every class whose data is in memory, except the one a pass works
  // on, to the swap file and drops its data. A class whose record cannot be written stays.
  void swapOut(const LinkClass* keep) {
    if (!swap_) return;
    for (const void* owner : classData_.owners()) {
      auto& cf = *const_cast<compiler::classfile::ClassFile*>(static_cast<const compiler::classfile::ClassFile*>(owner));
      if (keep != nullptr && &cf == keep->file) continue;
      std::optional<std::vector<std::uint8_t>> record = compiler::classfile::writeSwapRecord(cf);
      if (!record) continue;
      try {
        swapped_[&cf] = swap_->append(*record);
      } catch (const SwapFileError& error) {
        throw SuiteCompileError(SuiteCompileError::kSwapFile, error.what());
      }
      compiler::classfile::dropSwappedData(cf, classData_);
    }
  }

  // Brings the class's data back from the swap file when it is there.
  void swapIn(const LinkClass& c) {
    auto it = swapped_.find(c.file);
    if (it == swapped_.end()) return;
    const std::vector<std::uint8_t> record = swap_->read(it->second);
    if (!compiler::classfile::readSwapRecord(fileOf(c), record, classData_))
      throw SuiteCompileError(SuiteCompileError::kSwapFile,  // host text, as swap file errors are
                              "swap file damaged: " + system::utf16ToUtf8String(kernel::decodeModifiedUtf8(c.name)));
    swapped_.erase(it);
  }

  // The passes are done with the class: its data goes (it is not needed again).
  void dropClassData(const LinkClass& c) {
    swapped_.erase(c.file);
    compiler::classfile::dropSwappedData(fileOf(c), classData_);
  }

  std::uint32_t newSymbol() { return lastSymbol_ = sink_.newSymbol(); }

  std::uint32_t dataSymbol(SymbolKind kind, std::uint32_t value) {
    const std::uint32_t id = newSymbol();
    data_[id] = {kind, value};
    return id;
  }

  void layOutStatics() {
    std::uint32_t references = 0, bytes = 0;
    for (const LinkClass* c : classes_) {
      statics_[c] = {references, bytes};
      references += c->staticReferences * 4;
      bytes = (bytes + c->staticDataSize + 7) & ~7u;
    }
    referenceStaticBytes_ = references;
    primitiveStaticBytes_ = bytes;
    referenceStatics_ = dataSymbol(SymbolKind::ReferenceStatics, 0);
    primitiveStatics_ = dataSymbol(SymbolKind::PrimitiveStatics, 0);
  }

  void setUpNaming() {
    naming_.classRecord = [this](const LinkClass& c) { return recordOf(c); };
    naming_.methodEntry = [this](const MethodDesc& m) { return entryOf(m); };
    naming_.staticAddress = [this](const compiler::link::FieldDesc& f) {
      if (f.owner->image) return Target::absolute(f.value);
      const auto& [references, bytes] = statics_.at(f.owner);
      return f.isReference() ? Target::symbol(referenceStatics_, std::int32_t(references) + f.offset)
                             : Target::symbol(primitiveStatics_, std::int32_t(bytes) + f.offset);
    };
    naming_.string = [this](std::string_view text) { return stringOf(kernel::decodeModifiedUtf8(text)); };
    naming_.newInstanceFrom = [this] { return Target::absolute(target_.newInstanceFrom); };
    naming_.initializer = [this](const LinkClass& used,
                                 const LinkClass& current) -> std::optional<Target> {
      for (const LinkClass* c = &used; c != nullptr && !c->image; c = c->super) {
        const MethodDesc* clinit = compiler::translate::staticInitializer(*c);
        if (clinit == nullptr) continue;
        if (compiler::link::Linker::isSubclassOf(&current, c)) return std::nullopt;
        return entryOf(*clinit);
      }
      return std::nullopt;
    };
  }

  // The record of a class: the image's own, or a symbol for the suite's.
  Target recordOf(const LinkClass& c) {
    if (c.image) return Target::absolute(views_.find(c.name));
    auto [it, added] = records_.emplace(&c, 0);
    if (added) {
      it->second = dataSymbol(SymbolKind::ClassRecord, std::uint32_t(laidOut_.size()));
      laidOut_.push_back(&c);
    }
    return Target::symbol(it->second);
  }

  // A String object with the text: the image's interned one, else the suite's own.
  Target stringOf(const std::u16string& text) {
    if (Address s = views_.internedString(text)) return Target::absolute(s);
    auto [it, added] = strings_.emplace(text, 0);
    if (added) {
      it->second = dataSymbol(SymbolKind::String, std::uint32_t(stringTexts_.size()));
      stringTexts_.push_back(text);
    }
    return Target::symbol(it->second);
  }

  Target entryOf(const MethodDesc& m) {
    if (m.owner->image) {
      const Address code = ImageViews::methodCode(views_.find(m.owner->name), m.nameValue, m.signatureValue);
      return code != 0 ? Target::absolute(code) : Target::code(errorTrap_);
    }
    if (!m.method || m.isAbstract() || (m.flags & acc::kNative) || !m.method->hasCode)
      return Target::code(errorTrap_);
    auto [it, added] = methods_.emplace(&m, 0);
    if (added) it->second = newSymbol();
    return Target::symbol(it->second);
  }

  // A method's bytecode bytes; SIZE_MAX while they are out in the swap file.
  static std::size_t codeBytes(const MethodDesc& m) {
    return m.method->code.empty() ? SIZE_MAX : m.method->code.size();
  }

  static bool hasCode(const LinkClass& c, const MethodDesc& m) {
    return m.owner == &c && m.method && !m.isAbstract() && !(m.flags & acc::kNative) && m.method->hasCode;
  }

  // Verifies the class: true when its methods are to be compiled (one a step, so that a
  // large class does not hold every other thread up for all of its methods); false when it
  // failed, its methods then raising its error with its message, which names it.
  bool beginClass(const LinkClass& c) {
    recordOf(c);
    swapIn(c);
    auto facts = compiler::verify::verifyLinkedClass(verifier_, linker_, c);
    if (facts.ok()) {
      current_ = &c;
      facts_ = std::move(*facts);
      method_ = 0;
      return true;
    }
    if (facts.error().kind == ErrorKind::OutOfMemory) outOfMemory();
    classFailed("verify", c.name, facts.error());
    const bool noClassDef = facts.error().kind == ErrorKind::NoClassDefFoundError;
    const std::uint32_t trap =
        generator_.linkErrorEntry(stringOf(kernel::decodeModifiedUtf8(facts.error().message)), noClassDef ? 7 : 5);
    for (const MethodDesc& m : c.methods) {
      if (!hasCode(c, m)) continue;
      sink_.setSymbolValue(entryOf(m).id, trap);
      bodies_[&m] = trap;
    }
    dropClassData(c);
    return false;
  }

  // Compiles the next method of the class begun; false (the class done) when none is left.
  bool compileNextMethod() {
    const LinkClass& c = *current_;
    while (method_ < c.methods.size() && !hasCode(c, c.methods[method_])) ++method_;
    if (method_ == c.methods.size()) {
      current_ = nullptr;
      facts_.clear();
      dropClassData(c);
      return false;
    }
    const MethodDesc& m = c.methods[method_++];
    const Target entry = entryOf(m);
    compiler::translate::LinkedEnvironment environment(linker_, naming_, c, m);
    const auto index = std::size_t(m.method - c.file->methods.data());
    compiler::translate::CompiledMethod code =
        compiler_.translate(*c.file, *m.method, facts_[index].flags, environment);
    sink_.setSymbolValue(entry.id, code.entry);
    bodies_[&m] = code.body != 0 ? code.body : code.entry;
    for (const auto& [start, end] : generator_.codeRanges())
      if (start < end) methodRanges_.push_back({start, end, c.name + "." + std::string(m.name)});
    return true;
  }

  // The first image class up the superclass chain (java.lang.Object for arrays).
  Address imageAncestor(const LinkClass& c) const {
    if (c.isArray()) return views_.find("java.lang.Object");
    const LinkClass* a = &c;
    while (a != nullptr && !a->image) a = a->super;
    return a ? views_.find(a->name) : 0;
  }

  // The reference fields of an instance of `c`: the image ancestor's map first, since only it
  // knows the image classes' fields that have no member records (and it lists a Reference's
  // referent first), then the fields of the suite's own classes.
  static std::vector<std::int16_t> referenceOffsets(const LinkClass& c, Address ancestor) {
    std::vector<std::int16_t> offsets;
    kernel::forEachReferenceOffset(kernel::at<kernel::ClassRecord>(ancestor)->vtable,
                                   [&](std::uint32_t offset) { offsets.push_back(std::int16_t(offset)); });
    for (const LinkClass* s = &c; s != nullptr && !s->image; s = s->super)
      for (const compiler::link::FieldDesc& f : s->fields)
        if (!f.isStatic() && f.isReference() && f.offset >= 0) offsets.push_back(std::int16_t(f.offset));
    return offsets;
  }

  // The code for a slot or interface method that dispatch names: the suite's own method, or
  // what the image ancestor's VTable holds for an inherited image slot.
  Target dispatchEntry(const MethodDesc* m, std::int32_t slot, Address ancestor) {
    if (m != nullptr && !m->owner->image) return entryOf(*m);
    const auto& a = *kernel::at<kernel::ClassRecord>(ancestor);
    if (slot >= 0 && std::uint32_t(slot) < kernel::virtualSlotCount(a) && a.vtable != 0)
      return Target::absolute(kernel::vtableWord(a.vtable, int(kernel::kVTableFirstSlotWord) + slot));
    if (m != nullptr) return entryOf(*m);
    return Target::code(errorTrap_);
  }

  ClassLayout layout(const LinkClass& c) {
    ClassLayout l;
    l.name = c.name;
    // Suite classes are initialised lazily like the image's program classes. A class loaded
    // at run time is visible by name, so platform code that finds it by name may also make
    // one (the application manager a MIDlet).
    l.flags = compiler::link::recordFlags(c, {.initialisedLazily = true, .visibleByName = !c.isArray()});
    l.instanceSize = c.instanceSize;
    std::uint32_t slots = c.virtualSlots;
    if (c.isArray()) slots = kernel::virtualSlotCount(*kernel::at<kernel::ClassRecord>(views_.find("java.lang.Object")));
    l.depthAndSlots = std::uint32_t(c.depth) | slots << 16;
    l.index = std::uint16_t(c.index);
    const LinkClass* super = c.isArray() ? c.element : c.super;
    if (super) l.superclass = recordOf(*super);
    for (const LinkClass* i : c.interfaces) l.interfaces.push_back(recordOf(*i));
    l.hasVTable = c.isArray() || (!c.isInterface() && !c.isAbstract() && !c.isPrimitive());
    if (l.hasVTable) {
      auto dispatch = linker_.buildDispatch(c);
      if (!dispatch.ok()) throw SuiteCompileError(SuiteCompileError::kFailed, c.name + ": " + dispatch.error().message);
      const compiler::link::DispatchTables& d = *dispatch;
      const Address ancestor = imageAncestor(c);
      l.referenceMap = kernel::referenceMapWords(c.isArray() ? d.referenceOffsets : referenceOffsets(c, ancestor));
      for (int depth = 1; depth <= kernel::kVTableDisplayDepthMax; ++depth)
        if (d.display[depth - 1]) l.display[depth - 1] = recordOf(*d.display[depth - 1]);
      l.sizeWord = d.sizeWord;
      for (std::size_t slot = 0; slot < d.slots.size(); ++slot)
        l.slots.push_back(dispatchEntry(d.slots[slot], std::int32_t(slot), ancestor));
      for (const auto& g : d.interfaces) {
        InterfaceGroupLayout group;
        group.interface = recordOf(*g.interface);
        for (const MethodDesc* m : g.methods) group.methods.push_back(dispatchEntry(m, m ? m->slot : -1, ancestor));
        l.groups.push_back(std::move(group));
      }
    }
    for (const MethodDesc& m : c.methods) {
      if (m.owner != &c || !m.method) continue;
      if (m.name == "<init>" && m.descriptor == "()V") l.constructor = entryOf(m);
      if (m.name == "main" && m.descriptor == "([Ljava/lang/String;)V" &&
          (m.flags & (acc::kPublic | acc::kStatic)) == (acc::kPublic | acc::kStatic))
        l.main = entryOf(m);
    }
    if (const MethodDesc* clinit = compiler::translate::staticInitializer(c)) {
      if (clinit->owner == &c && bodies_.count(clinit)) l.staticInitializer = Target::code(bodies_.at(clinit));
    }
    return l;
  }

  CompiledSuite result() {
    CompiledSuite s;
    // Laying a class out may give a record to a class it names (an array class of the suite)
    // and a string to its name.
    for (std::size_t i = 0; i < laidOut_.size(); ++i) {
      stringOf(kernel::decodeModifiedUtf8(laidOut_[i]->name));
      s.classes.push_back(layout(*laidOut_[i]));
    }
    for (std::uint32_t b = 0; b < sink_.blockCount(); ++b) {
      const std::uint8_t* bytes = sink_.blockBytes(b);
      s.blocks.emplace_back(bytes, bytes + sink_.usedBytes(b));
    }
    for (const auto& [location, r] : sink_.relocations()) {
      SuiteRelocation out{location, r.use == codegen::WordUse::Branch ? WordKind::Branch : WordKind::Word,
                          r.branchCode, r.target};
      if (out.target.kind == codegen::TargetKind::DataAddress) {
        if (codegen::isDataReference(out.target.id))
          throw SuiteCompileError(SuiteCompileError::kFailed, "a suite data reference in code");
        out.target.kind = codegen::TargetKind::Absolute;
      }
      s.relocations.push_back(out);
    }
    for (const codegen::CallSiteEntry& site : sink_.callSites()) s.callSites.push_back({site.returnAddress, site.maskWords});
    std::sort(s.callSites.begin(), s.callSites.end(),
              [](const SuiteCallSite& a, const SuiteCallSite& b) { return a.returnAddress < b.returnAddress; });
    for (std::uint32_t id = 1; id <= lastSymbol_; ++id) {
      auto data = data_.find(id);
      if (data != data_.end()) {
        s.symbols.push_back(data->second);
        continue;
      }
      std::optional<std::uint32_t> value = sink_.symbolValue(id);
      if (!value) throw SuiteCompileError(SuiteCompileError::kFailed, "a method without code");
      s.symbols.push_back({SymbolKind::Code, *value});
    }
    s.strings = stringTexts_;
    s.methods = methodRanges_;
    s.failed = failed_;
    s.referenceStaticBytes = referenceStaticBytes_;
    s.primitiveStaticBytes = primitiveStaticBytes_;
    return s;
  }

  const JarFile& jar_;
  const SuiteTarget& target_;
  const ImageViews& views_;
  std::unique_ptr<compiler::names::NameTables> names_;
  compiler::ClassDataPool classData_;  // before the source and the linker, which count in it
  SuiteClassSource source_;
  compiler::link::Linker linker_;
  codegen::BlockCodeSink sink_{{}, kMaxCodeBlocks};  // the code arena's blocks at most
  codegen::ArmCodeGenerator generator_;
  compiler::translate::MethodCompiler compiler_;
  compiler::translate::LinkNaming naming_;
  std::optional<SwapFile> swap_;
  std::unordered_map<const compiler::classfile::ClassFile*, SwapFile::Place> swapped_;

  compiler::verify::Verifier verifier_;
  std::atomic<bool> stop_ = false;  // set from another thread: compileNext ends the compile
  std::uint32_t errorTrap_ = 0;
  bool met_ = false;  // a class entry was met
  std::set<const LinkClass*> seen_;
  std::set<std::string> entryNames_;
  std::size_t next_ = 0;  // the next class to compile
  const LinkClass* current_ = nullptr;  // the class whose methods are being compiled
  std::vector<compiler::verify::MethodFacts> facts_;  // its verifier's findings
  std::size_t method_ = 0;  // the next of its methods
  std::uint32_t lastSymbol_ = 0;
  std::vector<const LinkClass*> classes_;   // parsed from the JAR, in directory order
  std::vector<const LinkClass*> laidOut_;   // every class with a suite record, in order
  std::unordered_map<const LinkClass*, std::uint32_t> records_;  // symbols
  std::unordered_map<const LinkClass*, std::pair<std::uint32_t, std::uint32_t>> statics_;
  std::uint32_t referenceStatics_ = 0, primitiveStatics_ = 0;  // symbols
  std::uint32_t referenceStaticBytes_ = 0, primitiveStaticBytes_ = 0;
  std::map<std::u16string, std::uint32_t> strings_;  // symbols
  std::vector<std::u16string> stringTexts_;
  std::vector<MethodRange> methodRanges_;
  std::vector<FailedClass> failed_;
  std::map<std::uint32_t, SuiteSymbol> data_;
  std::unordered_map<const MethodDesc*, std::uint32_t> methods_;  // symbols
  std::unordered_map<const MethodDesc*, std::uint32_t> bodies_;   // virtual code addresses
};

struct SuiteCompileState {
  SuiteCompileState(const JarFile& jar, const SuiteTarget& target, const CompileMemory& memory)
      : views(*target.image), builder(jar, views, target, memory) {}
  ImageViews views;
  SuiteBuilder builder;
};

namespace {

// Runs a step; the compiler's memory running out (std::bad_alloc) is kOutOfMemory.
template <class Step>
auto step(Step body) -> decltype(body()) {
  try {
    return body();
  } catch (const std::bad_alloc&) {
    throw SuiteCompileError(SuiteCompileError::kOutOfMemory, "Out of memory.");
  }
}

}  // namespace

SuiteCompile::SuiteCompile(const JarFile& jar, const SuiteTarget& target, const CompileMemory& memory)
    : state_(step([&] { return std::make_unique<SuiteCompileState>(jar, target, memory); })) {}

SuiteCompile::~SuiteCompile() = default;

bool SuiteCompile::defineEntry(const JarEntry& entry) {
  return step([&] { return state_->builder.defineEntry(entry); });
}

std::size_t SuiteCompile::endLoading() {
  return step([&] { return state_->builder.endLoading(); });
}

CompileStep SuiteCompile::compileNext() {
  return step([&] { return state_->builder.compileNext(); });
}

void SuiteCompile::stop() { state_->builder.stop(); }

std::size_t SuiteCompile::nextStepBytes() const { return state_->builder.nextStepBytes(); }

CompiledSuite SuiteCompile::finish() {
  return step([&] { return state_->builder.finish(); });
}

CompiledSuite compileSuite(const JarFile& jar, const SuiteTarget& target, const CompileMemory& memory) {
  try {
    SuiteCompile compile(jar, target, memory);
    for (const JarEntry& entry : jar.entries()) compile.defineEntry(entry);
    compile.endLoading();
    while (compile.compileNext() != CompileStep::kNone) {
    }
    return compile.finish();
  } catch (const SuiteCompileError& error) {
    if (error.reason() == SuiteCompileError::kOutOfMemory ||
        error.reason() == SuiteCompileError::kCodeSpaceFull)
      target.console("ZOLT Warning: Out of memory.");
    if (error.reason() == SuiteCompileError::kCodeSpaceFull)
      target.console(std::string("ZOLT Warning: ") + error.what() + ".");
    throw;
  }
}

}  // namespace brevanic::suites
