#include "suites/suite_compiler.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <new>
#include <optional>
#include <set>
#include <unordered_map>
#include <vector>

#include "codemap/code_map_builder.h"
#include "compiler/codegen/arm_code_generator.h"
#include "compiler/codegen/block_code_sink.h"
#include "compiler/codegen/code_address.h"
#include "compiler/codegen/compile_errors.h"
#include "compiler/link/linker.h"
#include "compiler/translate/linked_environment.h"
#include "compiler/translate/method_compiler.h"
#include "compiler/verify/linked_class.h"
#include "kernel/class_layout.h"
#include "kernel/class_records.h"
#include "kernel/heap.h"
#include "kernel/kernel_classes.h"
#include "kernel/kernel_roots.h"
#include "kernel/lock_side_table.h"
#include "kernel/modified_utf8.h"
#include "kernel/native_frame.h"
#include "kernel/reference_map.h"
#include "kernel/string_layout.h"
#include "suites/code_install.h"
#include "suites/image_views.h"
#include "suites/runtime_addresses.h"
#include "suites/suite_class_source.h"

namespace brevanic::suites {

namespace {

using codegen::Target;
using compiler::ErrorKind;
using compiler::link::LinkClass;
using compiler::link::MethodDesc;
using kernel::Address;
using kernel::wordAt;
namespace acc = compiler::classfile::acc;
namespace cls = compiler::link::cls;
namespace kflags = kernel::class_flags;

constexpr std::uint32_t kStringObjectBytes = 32;

std::uint32_t stringHash(const std::u16string& text) {
  std::uint32_t h = 0;
  for (char16_t c : text) h = 31 * h + c;
  return h;
}

bool sameText(Address string, const std::u16string& text) {
  const auto& s = *kernel::at<kernel::StringObject>(string);
  if (s.count != static_cast<std::int32_t>(text.size())) return false;
  return std::memcmp(kernel::at<char16_t>(kernel::firstCharacter(s)), text.data(), 2 * text.size()) == 0;
}

// The string of an intern table (a String[] of bucket heads chained through internNext) equal
// to text, or 0.
Address findInterned(Address table, const std::u16string& text) {
  if (table == 0) return 0;
  const auto length = static_cast<std::uint32_t>(kernel::at<kernel::ArrayHeader>(table)->length);
  if (length == 0) return 0;
  Address s = wordAt(table + kernel::kArrayElementsOffset + 4 * (stringHash(text) & (length - 1)));
  for (; s != 0; s = kernel::at<kernel::StringObject>(s)->internNext)
    if (sameText(s, text)) return s;
  return 0;
}

std::u16string wide(std::string_view ascii) { return {ascii.begin(), ascii.end()}; }

class SuiteBuilder {
 public:
  SuiteBuilder(const JarFile& jar, const SuiteTarget& target)
      : jar_(jar),
        target_(target),
        views_(*target.image),
        names_(views_.nameTables()),
        source_(jar, views_),
        linker_(*names_, source_, {compiler::link::IndexMode::RunTime}),
        sink_([](const Target& t) -> std::optional<std::uint32_t> {
          if (t.kind != codegen::TargetKind::RuntimeEntry) return std::nullopt;
          return runtimeEntryAddress(codegen::RuntimeEntry(t.id)) + std::uint32_t(t.offset);
        }),
        generator_(sink_),
        compiler_(generator_, sink_),
        suite_(std::make_unique<LoadedSuite>(std::make_unique<CodeSpace>(*target.pool))) {
    errorTrap_ = generator_.trapEntry(codegen::RuntimeEntry::ErrorTrap);
    noClassDefTrap_ = generator_.trapEntry(codegen::RuntimeEntry::NoClassDefTrap);
    stringVTable_ = imageVTable("java.lang.String");
    classVTable_ = imageVTable("java.lang.Class");
    classArrayVTable_ = imageVTable("[Ljava.lang.Class;");
    objectArray_ = views_.find("[Ljava.lang.Object;");
    setUpNaming();
  }

  std::unique_ptr<LoadedSuite> build() {
    loadClasses();
    layOutStatics();
    verifyAndCompile();
    install();
    return std::move(suite_);
  }

 private:
  Address imageVTable(std::string_view name) const {
    const Address record = views_.find(name);
    if (record == 0) throw SuiteCompileError(-1, "the image has no class " + std::string(name));
    return kernel::at<kernel::ClassRecord>(record)->vtable;
  }

  void warn(std::string_view phase, std::string_view name, const std::string& message) {
    target_.console("ZOLT Warning: " + std::string(phase) + " " + std::string(name) + ": " + message);
  }

  [[noreturn]] void outOfMemory() {
    target_.console("ZOLT Warning: Out of memory.");
    throw SuiteCompileError(-1, "Out of memory.");
  }

  // Defining and linking, entry by entry in directory order.
  void loadClasses() {
    bool met = false;
    std::set<const LinkClass*> seen;
    std::set<std::string> entryNames;
    for (const JarEntry& entry : jar_.entries()) {
      static constexpr std::string_view kSuffix = ".class";
      if (entry.name.size() <= kSuffix.size() || !entry.name.ends_with(kSuffix)) continue;
      met = true;
      std::string name = entry.name.substr(0, entry.name.size() - kSuffix.size());
      std::replace(name.begin(), name.end(), '/', '.');
      entryNames.insert(name);
      if (views_.holds(name)) {
        target_.console("ZOLT Warning: attempt to override class " + name);
        continue;
      }
      if (views_.inSystemPackage(name)) {
        warn("define", name, "System packages not allowed for loaded class " + name);
        continue;
      }
      try {
        source_.preload(name, jar_.readEntryBytes(entry, true));
      } catch (const JarError&) {
        throw SuiteCompileError(-1, name + " not found");
      }
      auto c = linker_.lookupClass(name);
      if (!c.ok()) {
        if (c.error().kind == ErrorKind::OutOfMemory) outOfMemory();
        const bool format = c.error().message.starts_with("class format error");
        warn(format ? "define" : "prepare", name, c.error().message);
        continue;
      }
      if ((*c)->file != nullptr && seen.insert(*c).second) classes_.push_back(*c);
    }
    if (!met) throw SuiteCompileError(0, "no class in the suite");
    // Classes named as superclasses, interfaces or in descriptors that neither the JAR nor
    // the image holds.
    for (const LinkClass* c : linker_.classes()) {
      if (c->image || c->name.starts_with('[') || c->isPrimitive() || c->file != nullptr ||
          entryNames.count(c->name) != 0)
        continue;
      warn("prepare", c->name, "missing class");
    }
  }

  void layOutStatics() {
    std::uint32_t references = 0, bytes = 0;
    for (const LinkClass* c : classes_) {
      statics_[c] = {references, bytes};
      references += c->staticReferences * 4;
      bytes = (bytes + c->staticDataSize + 7) & ~7u;
    }
    referenceStatics_ = references ? suite_->memory().allocate(references) : 0;
    referenceStaticCount_ = references / 4;
    primitiveStatics_ = bytes ? suite_->memory().allocate(bytes) : 0;
  }

  void setUpNaming() {
    naming_.classRecord = [this](const LinkClass& c) { return Target::absolute(recordOf(c)); };
    naming_.methodEntry = [this](const MethodDesc& m) { return entryOf(m); };
    naming_.staticAddress = [this](const compiler::link::FieldDesc& f) {
      if (f.owner->image) return Target::absolute(f.value);
      const auto& [references, bytes] = statics_.at(f.owner);
      const Address base = f.isReference() ? referenceStatics_ + references : primitiveStatics_ + bytes;
      return Target::absolute(base + std::uint32_t(f.offset));
    };
    naming_.string = [this](std::string_view text) {
      const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
      return Target::absolute(stringOf(kernel::decodeModifiedUtf8({bytes, text.size()}, false, false)));
    };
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

  // The record of a class: the image's own, or the suite's (allocated on first use, filled
  // in once the code is installed).
  Address recordOf(const LinkClass& c) {
    if (c.image) return views_.find(c.name);
    auto [it, added] = records_.emplace(&c, 0);
    if (added) {
      it->second = suite_->memory().allocate(sizeof(kernel::RuntimeClassRecord));
      laidOut_.push_back(&c);
    }
    return it->second;
  }

  // A String object with the text: the image's interned one, else the suite's own.
  Address stringOf(const std::u16string& text) {
    if (Address s = findInterned(target_.image->internTable, text)) return s;
    auto [it, added] = strings_.emplace(text, 0);
    if (!added) return it->second;
    const Address s = suite_->memory().allocate(kStringObjectBytes + 2 * std::uint32_t(text.size()));
    auto& object = *kernel::at<kernel::StringObject>(s);
    object.header.classWord = stringVTable_;
    object.header.status = kernel::kStatusImageBits;
    object.offset = std::int32_t(s + kStringObjectBytes);
    object.count = std::int32_t(text.size());
    object.interned = 1;
    object.imageFlag = 1;
    std::memcpy(kernel::at<char16_t>(s + kStringObjectBytes), text.data(), 2 * text.size());
    it->second = s;
    lockedObjects_.push_back(s);
    return s;
  }

  Target entryOf(const MethodDesc& m) {
    if (m.owner->image) {
      const Address code = ImageViews::methodCode(views_.find(m.owner->name), m.nameValue, m.signatureValue);
      return code != 0 ? Target::absolute(code) : Target::code(errorTrap_);
    }
    if (!m.method || m.isAbstract() || (m.flags & acc::kNative) || !m.method->hasCode)
      return Target::code(errorTrap_);
    auto [it, added] = symbols_.emplace(&m, 0);
    if (added) it->second = sink_.newSymbol();
    return Target::symbol(it->second);
  }

  void verifyAndCompile() {
    compiler::verify::Verifier verifier;
    try {
      for (const LinkClass* c : classes_) {
        if (!c->isLinked()) continue;
        recordOf(*c);
        auto facts = compiler::verify::verifyLinkedClass(verifier, linker_, *c);
        if (!facts.ok()) {
          if (facts.error().kind == ErrorKind::OutOfMemory) outOfMemory();
          warn("verify", c->name, facts.error().message);
        }
        for (const MethodDesc& m : c->methods) {
          if (m.owner != c || !m.method || m.isAbstract() || (m.flags & acc::kNative) || !m.method->hasCode)
            continue;
          const Target entry = entryOf(m);
          if (!facts.ok()) {
            const bool noClassDef = facts.error().kind == ErrorKind::NoClassDefFoundError;
            const std::uint32_t trap = noClassDef ? noClassDefTrap_ : errorTrap_;
            sink_.setSymbolValue(entry.id, trap);
            bodies_[&m] = trap;
            continue;
          }
          compiler::translate::LinkedEnvironment environment(linker_, naming_, *c, m);
          const auto index = std::size_t(m.method - c->file->methods.data());
          compiler::translate::CompiledMethod code =
              compiler_.translate(*c->file, *m.method, (*facts)[index].flags, environment);
          sink_.setSymbolValue(entry.id, code.entry);
          bodies_[&m] = code.body != 0 ? code.body : code.entry;
        }
      }
    } catch (const codegen::CompilerOutOfMemoryError&) {
      outOfMemory();
    } catch (const std::bad_alloc&) {
      outOfMemory();
    }
    linker_.clearContext();
  }

  // The real address of a virtual code address of this compile.
  Address real(std::uint32_t virtualAddress) const {
    return codeBase_ + (virtualAddress - codegen::kCodeBase);
  }

  Address realEntry(const MethodDesc& m) {
    const Target t = entryOf(m);
    if (t.kind == codegen::TargetKind::Absolute) return t.id;
    if (t.kind == codegen::TargetKind::CodeAddress) return real(t.id);
    return real(*sink_.symbolValue(t.id));
  }

  void install() {
    try {
      codeBase_ = static_cast<Address>(installCode(sink_, suite_->code()));
    } catch (const codegen::CodeGenerationError& e) {
      throw SuiteCompileError(-1, e.what());
    }
    if (codeBase_ == 0) outOfMemory();
    registerCodeMaps();
    // Writing a record may give a record to a class it names (an array class of the suite).
    for (std::size_t i = 0; i < laidOut_.size(); ++i) writeRecord(*laidOut_[i]);
    assignLockWords();
    internStrings();
    suite_->registerRoots({kernel::at<Address>(referenceStatics_), referenceStaticCount_});
    for (const LinkClass* c : laidOut_) {
      if (c->isArray()) continue;
      suite_->addClass(wide(c->name), records_.at(c), mainOf(*c));
    }
  }

  Address mainOf(const LinkClass& c) {
    for (const MethodDesc& m : c.methods) {
      if (m.owner == &c && m.name == "main" && m.descriptor == "([Ljava/lang/String;)V" &&
          (m.flags & (acc::kPublic | acc::kStatic)) == (acc::kPublic | acc::kStatic))
        return realEntry(m);
    }
    return 0;
  }

  // One code region for the suite, one map for each block with call sites.
  void registerCodeMaps() {
    std::map<std::uint32_t, std::unique_ptr<codemap::CodeMapBuilder>> builders;
    for (const codegen::CallSiteEntry& site : sink_.callSites()) {
      const std::uint32_t block = codegen::blockOf(site.returnAddress - 4);
      auto& builder = builders[block];
      if (!builder)
        builder = std::make_unique<codemap::CodeMapBuilder>(real(codegen::codeAddress(block, 0)));
      if (!builder->addCallSite(real(site.returnAddress), site.maskWords)) outOfMemory();
    }
    kernel::Kernel& k = kernel::kernel();
    const std::uint32_t region = k.codeMaps.nextRegionNumber();
    suite_->setRegion(region);
    for (const auto& [block, builder] : builders) {
      const Address start = real(codegen::codeAddress(block, 0));
      std::vector<std::uint32_t> words = builder->finish(start + sink_.usedBytes(block));
      const Address map = suite_->memory().allocate(4 * std::uint32_t(words.size()));
      std::memcpy(kernel::at<std::uint32_t>(map), words.data(), 4 * words.size());
      if (const char* error = k.codeMaps.newRegion(kernel::at<std::uint32_t>(map), words.size(), region))
        throw SuiteCompileError(-1, std::string("unsound code map: ") + error);
    }
  }

  // The first image class up the superclass chain (java.lang.Object for arrays).
  Address imageAncestor(const LinkClass& c) {
    if (c.isArray()) return views_.find("java.lang.Object");
    const LinkClass* a = &c;
    while (a != nullptr && !a->image) a = a->super;
    return a ? views_.find(a->name) : 0;
  }

  // The code for a slot or interface method that dispatch names: the suite's own method, or
  // what the image ancestor's VTable holds for an inherited image slot.
  Address dispatchEntry(const MethodDesc* m, std::int32_t slot, Address ancestorVTable,
                        std::uint32_t ancestorSlots) {
    if (m != nullptr && !m->owner->image) return realEntry(*m);
    if (slot >= 0 && std::uint32_t(slot) < ancestorSlots && ancestorVTable != 0)
      return kernel::vtableWord(ancestorVTable, int(kernel::kVTableFirstSlotWord) + slot);
    if (m != nullptr) {
      const Address code = ImageViews::methodCode(views_.find(m->owner->name), m->nameValue, m->signatureValue);
      if (code != 0) return code;
    }
    return real(errorTrap_);
  }

  Address writeVTable(const LinkClass& c) {
    auto dispatch = linker_.buildDispatch(c);
    if (!dispatch.ok()) throw SuiteCompileError(-1, c.name + ": " + dispatch.error().message);
    const compiler::link::DispatchTables& d = *dispatch;
    const Address ancestor = imageAncestor(c);
    const auto& a = *kernel::at<kernel::ClassRecord>(ancestor);
    const std::uint32_t ancestorSlots = kernel::virtualSlotCount(a);
    const std::vector<std::uint32_t> map = kernel::referenceMapWords(d.referenceOffsets);
    std::uint32_t groupWords = 0;
    for (const auto& g : d.interfaces) groupWords += 2 + std::uint32_t(g.methods.size());
    const std::uint32_t below = std::uint32_t(map.size()) + kernel::kVTableDisplayDepthMax + 1;
    const std::uint32_t words = below + kernel::kVTableFirstSlotWord + std::uint32_t(d.slots.size()) + groupWords;
    const Address start = suite_->memory().allocate(4 * words);
    std::uint32_t* w = kernel::at<std::uint32_t>(start);
    for (std::size_t i = map.size(); i-- > 0;) *w++ = map[i];
    for (int depth = kernel::kVTableDisplayDepthMax; depth >= 1; --depth)
      *w++ = d.display[depth - 1] ? recordOf(*d.display[depth - 1]) : 0;
    *w++ = d.sizeWord;
    const Address vtable = start + 4 * below;
    *w++ = records_.at(&c);
    const Address groups = vtable + 4 * (kernel::kVTableFirstSlotWord + std::uint32_t(d.slots.size()));
    *w++ = d.interfaces.empty() ? 0 : groups;
    for (std::size_t slot = 0; slot < d.slots.size(); ++slot)
      *w++ = dispatchEntry(d.slots[slot], std::int32_t(slot), a.vtable, ancestorSlots);
    Address group = groups;
    for (std::size_t g = 0; g < d.interfaces.size(); ++g) {
      const auto& methods = d.interfaces[g].methods;
      const Address next = group + 4 * (2 + std::uint32_t(methods.size()));
      *w++ = recordOf(*d.interfaces[g].interface);
      *w++ = g + 1 < d.interfaces.size() ? next : 0;
      for (const MethodDesc* m : methods)
        *w++ = dispatchEntry(m, m ? m->slot : -1, a.vtable, ancestorSlots);
      group = next;
    }
    return vtable;
  }

  Address interfacesArray(const LinkClass& c) {
    if (c.interfaces.empty()) return 0;
    const Address array = suite_->memory().allocate(kernel::kArrayElementsOffset + 4 * std::uint32_t(c.interfaces.size()));
    auto& header = *kernel::at<kernel::ArrayHeader>(array);
    header.header = {classArrayVTable_, kernel::kStatusImageBits, kernel::kSharedImageLockWord};
    header.length = std::int32_t(c.interfaces.size());
    for (std::size_t i = 0; i < c.interfaces.size(); ++i)
      wordAt(array + kernel::kArrayElementsOffset + 4 * std::uint32_t(i)) = recordOf(*c.interfaces[i]);
    return array;
  }

  std::uint32_t recordFlags(const LinkClass& c) const {
    std::uint32_t flags = c.isArray() ? kflags::kArrayAccess : (c.flags & kflags::kAccessMask);
    flags |= c.flags & (cls::kPrimitive | cls::kArray | cls::kThrowable | cls::kNativeResources);
    // Suite classes are initialised lazily, arrays need no initialisation.
    flags |= c.isArray() ? kflags::kImageClassState | kflags::kNoInitCheck
                         : kflags::kStateImage16 | kflags::kInitNotFailed | kflags::kLoaded;
    for (const MethodDesc& m : c.methods) {
      if (m.owner != &c || m.name != "<init>" || m.descriptor != "()V") continue;
      if ((m.flags & acc::kPublic) && (c.flags & acc::kPublic)) flags |= kflags::kNewInstanceAnyPackage;
      if (m.flags & acc::kPrivate) flags |= kflags::kNewInstanceRefused;
    }
    return flags;
  }

  void writeRecord(const LinkClass& c) {
    auto& r = *kernel::at<kernel::ClassRecord>(records_.at(&c));
    lockedObjects_.push_back(records_.at(&c));
    const bool hasVTable = c.isArray() || (!c.isInterface() && !c.isAbstract() && !c.isPrimitive());
    r.header.classWord = classVTable_;
    r.header.status = kernel::kStatusImageBits;
    r.flags = recordFlags(c);
    r.name = stringOf(wide(c.name));
    const LinkClass* super = c.isArray() ? c.element : c.super;
    r.superclass = super ? recordOf(*super) : 0;
    r.interfaces = interfacesArray(c);
    r.instanceSize = c.instanceSize;
    std::uint32_t slots = c.virtualSlots;
    if (c.isArray()) slots = kernel::virtualSlotCount(*kernel::at<kernel::ClassRecord>(views_.find("java.lang.Object")));
    r.depthAndSlots = std::uint32_t(c.depth) | slots << 16;
    r.vtable = hasVTable ? writeVTable(c) : 0;
    for (const MethodDesc& m : c.methods) {
      if (m.owner == &c && m.method && m.name == "<init>" && m.descriptor == "()V") r.constructor = realEntry(m);
    }
    if (const MethodDesc* clinit = compiler::translate::staticInitializer(c)) {
      if (clinit->owner == &c) r.staticInitializer = real(bodies_.at(clinit));
    }
    r.indexAndLoader = std::uint16_t(c.index);
  }

  // Class records and strings of the suite lock through slots of the side table, which grows
  // for them.
  void assignLockWords() {
    kernel::NativeHandles handles;
    Address old = kernel::kernelRoot(kernel::KernelRoot::kLockSideTable);
    handles.hold(old);
    const auto length = std::uint32_t(kernel::at<kernel::ArrayHeader>(old)->length);
    Address table = kernel::kernel().heap->newArray(std::int32_t(length + lockedObjects_.size()), objectArray_);
    std::memcpy(kernel::at<std::uint8_t>(table + kernel::kArrayElementsOffset),
                kernel::at<std::uint8_t>(old + kernel::kArrayElementsOffset), 4 * length);
    kernel::kernelRoot(kernel::KernelRoot::kLockSideTable) = table;
    for (std::size_t i = 0; i < lockedObjects_.size(); ++i)
      kernel::at<kernel::ObjectHeader>(lockedObjects_[i])->lock =
          kernel::sideTableLockWord(length + std::uint32_t(i));
  }

  // The suite's strings join the run-time intern table, unless an equal one is there already.
  void internStrings() {
    const Address table = wordAt(target_.internTableStatic);
    if (table == 0) return;
    const auto length = std::uint32_t(kernel::at<kernel::ArrayHeader>(table)->length);
    for (const auto& [text, s] : strings_) {
      if (findInterned(table, text) != 0) continue;
      Address& head = wordAt(table + kernel::kArrayElementsOffset + 4 * (stringHash(text) & (length - 1)));
      kernel::at<kernel::StringObject>(s)->internNext = head;
      head = s;
    }
  }

  const JarFile& jar_;
  const SuiteTarget& target_;
  ImageViews views_;
  std::unique_ptr<compiler::names::NameTables> names_;
  SuiteClassSource source_;
  compiler::link::Linker linker_;
  codegen::BlockCodeSink sink_;
  codegen::ArmCodeGenerator generator_;
  compiler::translate::MethodCompiler compiler_;
  compiler::translate::LinkNaming naming_;
  std::unique_ptr<LoadedSuite> suite_;

  std::uint32_t errorTrap_ = 0, noClassDefTrap_ = 0;
  Address stringVTable_ = 0, classVTable_ = 0, classArrayVTable_ = 0, objectArray_ = 0;
  Address codeBase_ = 0;
  std::vector<const LinkClass*> classes_;   // parsed from the JAR, in directory order
  std::vector<const LinkClass*> laidOut_;   // every class with a suite record, in order
  std::unordered_map<const LinkClass*, Address> records_;
  std::unordered_map<const LinkClass*, std::pair<std::uint32_t, std::uint32_t>> statics_;
  Address referenceStatics_ = 0, primitiveStatics_ = 0;
  std::uint32_t referenceStaticCount_ = 0;
  std::map<std::u16string, Address> strings_;
  std::vector<Address> lockedObjects_;
  std::unordered_map<const MethodDesc*, std::uint32_t> symbols_;
  std::unordered_map<const MethodDesc*, std::uint32_t> bodies_;  // virtual code addresses
};

}  // namespace

std::unique_ptr<LoadedSuite> compileInMemory(const JarFile& jar, const SuiteTarget& target) {
  try {
    return SuiteBuilder(jar, target).build();
  } catch (const std::bad_alloc&) {
    target.console("ZOLT Warning: Out of memory.");
    throw SuiteCompileError(-1, "Out of memory.");
  }
}

}  // namespace brevanic::suites
