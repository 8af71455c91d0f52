/*
 * Turns a CompiledSuite, whose code and references use virtual addresses and symbol numbers, into
 * a LoadedSuite at real addresses. Records, strings and statics get their places first, then the
 * code gets its base and is patched, and only then can records and vtables be written, because
 * they hold addresses of both. Lock slots, interned strings, static roots and the tables of
 * methods and classes follow once the objects exist. A separate entry point adds an array class to
 * a suite that is already loaded, with the same helpers for strings and lock words.
 */
#include "suites/suite_installer.h"

#include <cstring>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <memory>
#include <vector>

#include "codemap/code_map_builder.h"
#include "compiler/codegen/arm_encoding.h"
#include "compiler/codegen/code_address.h"
#include "kernel/calls/native_frame.h"
#include "kernel/classes/class_records.h"
#include "kernel/classes/kernel_classes.h"
#include "kernel/heap/heap.h"
#include "kernel/heap/kernel_roots.h"
#include "kernel/strings/modified_utf8.h"
#include "layout/class_layout.h"
#include "layout/lock_side_table.h"
#include "layout/record_words.h"
#include "layout/string_layout.h"
#include "suites/block_pool.h"
#include "suites/image_views.h"
#include "suites/runtime_addresses.h"

namespace brevanic::suites {

namespace {

using kernel::Address;
using kernel::wordAt;

using kernel::kStringObjectBytes;

// The layout templates take a function that turns a content word into an output word. Here the
// contents already hold final 32-bit values, so it passes them through unchanged.
std::uint32_t constantWord(std::uint32_t value) { return value; }

// Writes the words from `start` on.
template <class Words>
void writeWords(Address start, const Words& words) {
  // The caller must have allocated room for all the words; the count comes from the container
  // alone.
  std::uint32_t* w = kernel::at<std::uint32_t>(start);
  for (std::uint32_t word : words) *w++ = word;
}

// The image classes an install makes objects of, found in one walk of the class table (the
// views' maps of every name are for linking, which an install of compiled code does not do).
struct ImageClasses {
  Address objectArray = 0;  // Object[]
  Address string = 0;
  Address classArray = 0;  // Class[]
  Address classClass = 0;

  // Empty slots of the class table are skipped, and a class that is not met leaves its field at 0.
  explicit ImageClasses(const kernel::ImageHeader& image) {
    const Address table = image.classTable;
    const auto length = std::uint32_t(kernel::at<kernel::ArrayHeader>(table)->length);
    for (std::uint32_t i = 0; i < length; ++i) {
      const Address a = wordAt(table + kernel::kArrayElementsOffset + 4 * i);
      if (a == 0) continue;
      if (ImageViews::named(a, "[Ljava.lang.Object;")) objectArray = a;
      else if (ImageViews::named(a, "java.lang.String")) string = a;
      else if (ImageViews::named(a, "[Ljava.lang.Class;")) classArray = a;
      else if (ImageViews::named(a, "java.lang.Class")) classClass = a;
    }
  }
};

// Objects outside the heap (class records and strings of the suite) lock through slots of
// the side table, which grows for them.
void giveLockWords(std::span<const Address> objects, const ImageClasses& classes) {
  // The old table stays in a handle across newArray, because it is read again afterwards for the
  // copy. The copy keeps every old slot at its index, so lock words given out earlier stay valid.
  // With 100 old slots and 3 objects the new table has 103, and the objects get slots 100, 101 and
  // 102.
  kernel::NativeHandles handles;
  Address old = kernel::kernelRoot(kernel::KernelRoot::kLockSideTable);
  handles.hold(old);
  const auto length = std::uint32_t(kernel::at<kernel::ArrayHeader>(old)->length);
  const Address table = kernel::kernel().heap->newArray(std::int32_t(length + objects.size()),
                                                        classes.objectArray);
  std::memcpy(kernel::at<std::uint8_t>(table + kernel::kArrayElementsOffset),
              kernel::at<std::uint8_t>(old + kernel::kArrayElementsOffset), 4 * length);
  // The longer table becomes the root before any object gets a lock word, so no lock word names a
  // slot past the end of the current table.
  kernel::kernelRoot(kernel::KernelRoot::kLockSideTable) = table;
  for (std::size_t i = 0; i < objects.size(); ++i)
    kernel::at<kernel::ObjectHeader>(objects[i])->lock = kernel::sideTableLockWord(length + std::uint32_t(i));
}

// A string object of the text in suite memory.
Address suiteString(SuiteMemory& memory, std::u16string_view text, const ImageClasses& classes) {
  // Object and characters share one allocation, with the characters right behind the object: a
  // text of 5 characters takes kStringObjectBytes + 10 bytes. The caller must still pass the
  // string to giveLockWords.
  const Address s = memory.allocate(kStringObjectBytes + 2 * std::uint32_t(text.size()));
  kernel::StringContent<std::uint32_t> string;
  string.stringVTable = kernel::at<kernel::ClassRecord>(classes.string)->vtable;
  string.characters = s + kStringObjectBytes;
  string.count = std::uint32_t(text.size());
  writeWords(s, kernel::stringWords(string, constantWord));
  std::memcpy(kernel::at<char16_t>(s + kStringObjectBytes), text.data(), 2 * text.size());
  return s;
}

// An ARM branch counts from 8 bytes past its own address and reaches 32 MB either way. A target
// 0x2000004 above the location gives 0x1FFFFFC and fits; one 0x2000008 above gives 0x2000000 and
// does not. The 32-bit difference is read as signed, so backward targets come out negative.
bool inBranchRange(std::uint32_t location, std::uint32_t target) {
  const std::int64_t distance = std::int64_t(std::int32_t(target - location)) - 8;
  return distance >= -0x2000000 && distance < 0x2000000;
}

// The state of one install, meant for a single call of run. The suite and the target are held by
// reference and must outlive it. Until run hands it over, loaded_ owns the suite being built, so
// an exception from any step destroys it together with the installer.
class Installer {
 public:
  Installer(const CompiledSuite& suite, const SuiteTarget& target)
      : s_(suite), target_(target), classes_(*target.image) {}

  std::unique_ptr<LoadedSuite> run() {
    // This has to come first: the later steps use the symbol numbers, class numbers and locations
    // of the suite directly as indexes and offsets.
    if (auto fault = checkCompiledSuite(s_))
      throw SuiteCompileError(SuiteCompileError::kFailed, "damaged suite: " + *fault);
    collectImageRanges();
    loaded_ = std::make_unique<LoadedSuite>(std::make_unique<CodeSpace>(*target_.pool));
    allocateObjects();
    installCode();
    registerCodeMaps();
    // Records come after installCode because their constructors, initializers and vtable slots may
    // be code addresses, which need codeBase_.
    for (std::size_t i = 0; i < s_.classes.size(); ++i) writeRecord(i);
    assignLockWords();
    internStrings();
    // The root range is counted in words, so 40 bytes of reference statics register 10 slots.
    loaded_->registerRoots({kernel::at<Address>(symbolAddress_[referenceStaticsSymbol()]),
                            s_.referenceStaticBytes / 4});
    for (const MethodRange& m : s_.methods)
      loaded_->addMethodRange(real(m.start), real(m.end), kernel::decodeModifiedUtf8(m.name));
    for (std::size_t i = 0; i < s_.classes.size(); ++i) {
      const ClassLayout& c = s_.classes[i];
      loaded_->addClass(kernel::decodeModifiedUtf8(c.name), records_[i], resolve(c.main));
    }
    for (const FailedClass& f : s_.failed) loaded_->addFailure(f);
    // loaded_ is a member, so it needs an explicit move to leave the installer.
    return std::move(loaded_);
  }

 private:
  [[noreturn]] static void damaged(const std::string& what) {
    throw SuiteCompileError(SuiteCompileError::kFailed, "damaged suite: " + what);
  }

  // Absolute targets may name only the image and the runtime: the image's records, strings
  // and tables, its statics, and the runtime's code (the image's methods, natives).
  void collectImageRanges() {
    const kernel::ImageHeader& h = *target_.image;
    ranges_.push_back({h.imageStart, target_.imageDataEnd});
    ranges_.push_back({h.staticDataStart, h.staticDataEnd});
    ranges_.push_back({target_.textStart, target_.textEnd});
  }

  // Each range includes its start and excludes its end. Zero passes, so that an absolute target
  // can stand for a null reference.
  bool inImage(Address a) const {
    if (a == 0) return true;
    for (const auto& [start, end] : ranges_)
      if (a >= start && a < end) return true;
    return false;
  }

  // Symbol numbers start at 1, so symbol n lies at index n - 1. The first symbol of this kind is
  // taken.
  std::uint32_t referenceStaticsSymbol() const {
    for (std::uint32_t id = 1; id <= s_.symbols.size(); ++id)
      if (s_.symbols[id - 1].kind == SymbolKind::ReferenceStatics) return id;
    damaged("no reference statics");
  }

  // Every record gets its address before any is written, so classes, strings and code can refer to
  // each other in any order.
  void allocateObjects() {
    SuiteMemory& memory = loaded_->memory();
    records_.resize(s_.classes.size());
    strings_.resize(s_.strings.size());
    for (Address& r : records_) r = memory.allocate(sizeof(kernel::RuntimeClassRecord));
    for (std::size_t i = 0; i < s_.strings.size(); ++i) {
      strings_[i] = suiteString(memory, s_.strings[i], classes_);
      lockedObjects_.push_back(strings_[i]);
    }
    // One extra element keeps index 0 unused, so symbol numbers index this table without a shift.
    symbolAddress_.assign(s_.symbols.size() + 1, 0);
    for (std::uint32_t id = 1; id <= s_.symbols.size(); ++id) {
      const SuiteSymbol& sym = s_.symbols[id - 1];
      switch (sym.kind) {
        case SymbolKind::ClassRecord: symbolAddress_[id] = records_[sym.value]; break;
        case SymbolKind::String: symbolAddress_[id] = strings_[sym.value]; break;
        case SymbolKind::ReferenceStatics:
          symbolAddress_[id] = memory.allocate(s_.referenceStaticBytes);
          break;
        case SymbolKind::PrimitiveStatics:
          symbolAddress_[id] = memory.allocate(s_.primitiveStaticBytes);
          break;
        case SymbolKind::Code: break;  // once the code has its place
      }
    }
  }

  // Valid only once installCode has set codeBase_. The code keeps its inner distances: kCodeBase +
  // 0x40 becomes codeBase_ + 0x40.
  Address real(std::uint32_t virtualAddress) const { return codeBase_ + (virtualAddress - codegen::kCodeBase); }

  // Code addresses need codeBase_ and symbols need symbolAddress_, so targets of these kinds can
  // be resolved only after the step that fills them. For an absolute target the sum of address and
  // offset is tested, not the bare address.
  Address resolve(const Target& t) const {
    switch (t.kind) {
      case codegen::TargetKind::Absolute:
        if (!inImage(t.id + std::uint32_t(t.offset))) damaged("an address outside the image");
        return t.id + std::uint32_t(t.offset);
      case codegen::TargetKind::CodeAddress:
        return real(t.id) + std::uint32_t(t.offset);
      case codegen::TargetKind::RuntimeEntry:
        return runtimeEntryAddress(codegen::RuntimeEntry(t.id));
      case codegen::TargetKind::Symbol:
        return symbolAddress_[t.id] + std::uint32_t(t.offset);
      case codegen::TargetKind::DataAddress:
        break;
    }
    damaged("a target of no kind");
  }

  // All blocks go into one allocation, so their distances stay as compiled. The code is assembled
  // and patched in a buffer and then written to the code space in one go.
  void installCode() {
    const std::size_t bytes = s_.blocks.size() * std::size_t{codegen::kBlockSize};
    if (bytes == 0) damaged("no code");
    codeBase_ = static_cast<Address>(loaded_->code().allocateBlock(static_cast<std::uint32_t>(bytes)));
    if (codeBase_ == 0)
      throw SuiteCompileError(SuiteCompileError::kCodeSpaceFull,
                              "no room for " + std::to_string(bytes / 1024) + " KB of compiled code in the " +
                                  std::to_string(kCodeArenaBytes / 1024) + " KB code arena");
    // Code symbols get their addresses before the relocations are applied, since a relocation may
    // name one.
    for (std::uint32_t id = 1; id <= s_.symbols.size(); ++id)
      if (s_.symbols[id - 1].kind == SymbolKind::Code) symbolAddress_[id] = real(s_.symbols[id - 1].value);
    std::vector<std::uint8_t> code(bytes, 0);
    // Block b starts at b * kBlockSize even when earlier blocks are shorter; the gaps stay zero.
    for (std::size_t b = 0; b < s_.blocks.size(); ++b)
      std::memcpy(code.data() + b * codegen::kBlockSize, s_.blocks[b].data(), s_.blocks[b].size());
    for (const SuiteRelocation& r : s_.relocations) {
      const std::uint32_t value = resolve(r.target);
      const Address at = real(r.location);
      std::uint32_t word = value;
      // A branch stores a distance, so range and encoding are worked out from the real location;
      // other kinds store the resolved address itself. The buffer offset below comes from the
      // virtual location instead.
      if (r.kind == WordKind::Branch) {
        if (!inBranchRange(at, value)) damaged("Offset of branch instruction too large");
        word = codegen::encodeBranch(at, value, r.branchCode);
      }
      std::memcpy(code.data() + (r.location - codegen::kCodeBase), &word, 4);
    }
    loaded_->code().write(codeBase_, code.data(), code.size());
  }

  // One code region for the suite, one map for each block with call sites.
  void registerCodeMaps() {
    std::map<std::uint32_t, std::unique_ptr<codemap::CodeMapBuilder>> builders;
    for (const SuiteCallSite& site : s_.callSites) {
      // The return address minus 4 is the call itself. A call in the last word of block 0 returns
      // to the start of block 1, yet must be listed in the map of block 0.
      const std::uint32_t block = codegen::blockOf(site.returnAddress - 4);
      auto& builder = builders[block];
      if (!builder) builder = std::make_unique<codemap::CodeMapBuilder>(real(codegen::codeAddress(block, 0)));
      if (!builder->addCallSite(real(site.returnAddress), site.maskWords)) damaged("a code map that does not fit");
    }
    kernel::Kernel& k = kernel::kernel();
    // All maps of the suite share this region number. The suite is told it before the first map is
    // registered, so it already knows its region if a later map is rejected.
    const std::uint32_t region = k.codeMaps.nextRegionNumber();
    loaded_->setRegion(region);
    for (const auto& [block, builder] : builders) {
      const Address start = real(codegen::codeAddress(block, 0));
      // The map ends where the block's code ends, not at the full block size.
      std::vector<std::uint32_t> words = builder->finish(start + std::uint32_t(s_.blocks[block].size()));
      // The vector goes away with each turn of the loop, so the words are copied into suite
      // memory.
      const Address map = loaded_->memory().allocate(4 * std::uint32_t(words.size()));
      std::memcpy(kernel::at<std::uint32_t>(map), words.data(), 4 * words.size());
      if (const char* error = k.codeMaps.newRegion(kernel::at<std::uint32_t>(map), words.size(), region))
        damaged(std::string("unsound code map: ") + error);
    }
  }

  // A class without interfaces gets 0 instead of an empty array. The array takes the shared lock
  // word and is not queued for a slot of the side table.
  Address interfacesArray(const ClassLayout& c) {
    if (c.interfaces.empty()) return 0;
    const Address array =
        loaded_->memory().allocate(kernel::kArrayElementsOffset + 4 * std::uint32_t(c.interfaces.size()));
    writeWords(array, kernel::arrayHeaderWords(kernel::at<kernel::ClassRecord>(classes_.classArray)->vtable,
                                               kernel::kSharedImageLockWord,
                                               std::uint32_t(c.interfaces.size()), constantWord));
    for (std::size_t i = 0; i < c.interfaces.size(); ++i)
      wordAt(array + kernel::kArrayElementsOffset + 4 * std::uint32_t(i)) = resolve(c.interfaces[i]);
    return array;
  }

  // Returns the address of the vtable proper, which can lie inside the allocation: with vtableWord
  // 6 it is start + 24.
  Address writeVTable(std::size_t index) {
    const ClassLayout& c = s_.classes[index];
    kernel::VTableContent<std::uint32_t> v;
    v.referenceMap = c.referenceMap;
    for (int depth = 1; depth <= kernel::kVTableDisplayDepthMax; ++depth) v.display[depth - 1] = resolve(c.display[depth - 1]);
    v.sizeWord = c.sizeWord;
    v.classRecord = records_[index];
    for (const Target& slot : c.slots) v.slots.push_back(resolve(slot));
    for (const InterfaceGroupLayout& g : c.groups) {
      kernel::VTableContent<std::uint32_t>::Group group{resolve(g.interface), {}};
      for (const Target& m : g.methods) group.methods.push_back(resolve(m));
      v.groups.push_back(std::move(group));
    }
    // The placement depends on the numbers of slots and groups, so the content must be complete
    // before the size and the group addresses are known.
    const kernel::VTablePlacement place = kernel::placeVTable(v);
    const Address start = loaded_->memory().allocate(4 * std::uint32_t(place.words));
    auto group = [&](std::size_t g) { return start + 4 * std::uint32_t(place.groupWords[g]); };
    writeWords(start, kernel::vtableWords(v, constantWord, group));
    return start + 4 * std::uint32_t(place.vtableWord);
  }

  // Fills the record reserved by allocateObjects. A superclass or interface from the same suite
  // may still be unwritten at this point, since only its address is needed.
  void writeRecord(std::size_t index) {
    const ClassLayout& c = s_.classes[index];
    lockedObjects_.push_back(records_[index]);
    kernel::ClassRecordContent<std::uint32_t> r;
    r.classVTable = kernel::at<kernel::ClassRecord>(classes_.classClass)->vtable;
    r.flags = c.flags;
    r.name = nameString(c.name);
    r.superclass = resolve(c.superclass);
    r.interfaces = interfacesArray(c);
    r.instanceSize = c.instanceSize;
    r.depthAndSlots = c.depthAndSlots;
    r.vtable = c.hasVTable ? writeVTable(index) : 0;
    r.constructor = resolve(c.constructor);
    r.staticInitializer = resolve(c.staticInitializer);
    r.indexAndLoader = c.index;
    writeWords(records_[index], kernel::classRecordWords(r, constantWord));
  }

  // The interned string of a class name: the suite's or the image's.
  Address nameString(const std::string& name) {
    // No string is made here: the name must already be among the suite's strings or in the image's
    // intern table, otherwise the suite counts as damaged.
    const std::u16string text = kernel::decodeModifiedUtf8(name);
    for (std::size_t i = 0; i < s_.strings.size(); ++i)
      if (s_.strings[i] == text) return strings_[i];
    if (Address s = kernel::findInInternTable(target_.image->internTable, text)) return s;
    damaged("a class without its name");
  }

  // Runs after writeRecord has queued the records behind the strings. One call for all of them
  // makes the side table grow only once.
  void assignLockWords() { giveLockWords(lockedObjects_, classes_); }

  // The suite's strings join the run-time intern table, unless an equal one is there already.
  void internStrings() {
    const Address table = wordAt(target_.internTableStatic);
    // Without a run-time table there is nothing to join.
    if (table == 0) return;
    const auto length = std::uint32_t(kernel::at<kernel::ArrayHeader>(table)->length);
    for (std::size_t i = 0; i < s_.strings.size(); ++i) {
      const std::u16string& text = s_.strings[i];
      if (kernel::findInInternTable(table, text) != 0) continue;
      // The mask picks a bucket and relies on the length being a power of two: with 1024 buckets,
      // hash 0x12345 goes to bucket 0x345. The new string takes over the old head as its successor
      // before it becomes the head, so the chain stays whole.
      Address& head = wordAt(table + kernel::kArrayElementsOffset + 4 * (kernel::stringHash(text) & (length - 1)));
      kernel::at<kernel::StringObject>(strings_[i])->internNext = head;
      head = strings_[i];
    }
  }

  const CompiledSuite& s_;
  const SuiteTarget& target_;
  ImageClasses classes_;
  std::unique_ptr<LoadedSuite> loaded_;
  std::vector<std::pair<Address, Address>> ranges_;
  // These are indexed by class number, by string number and by symbol number; lockedObjects_ just
  // collects in order of discovery.
  std::vector<Address> records_, strings_, symbolAddress_, lockedObjects_;
  Address codeBase_ = 0;
};

}  // namespace

// Makes the record of an array class with the record of Object[] as its model: vtable, interfaces,
// sizes and loader word are taken over, while the name and the element class are its own.
Address makeArrayClass(LoadedSuite& suite, const SuiteTarget& target, std::u16string_view name,
                       Address element) {
  const ImageClasses classes(*target.image);
  const auto& model = *kernel::at<kernel::ClassRecord>(classes.objectArray);
  SuiteMemory& memory = suite.memory();
  const Address record = memory.allocate(sizeof(kernel::RuntimeClassRecord));
  const Address nameString = suiteString(memory, name, classes);
  kernel::ClassRecordContent<std::uint32_t> r;
  r.classVTable = model.header.classWord;
  // The array is public exactly when its element class is, so the model's own public bit is
  // cleared first.
  r.flags = (model.flags & ~kernel::class_flags::kPublic) |
            (kernel::classRecordAt(element).flags & kernel::class_flags::kPublic);
  r.name = nameString;
  // For an array class this field holds the element class.
  r.superclass = element;
  r.interfaces = model.interfaces;
  r.instanceSize = model.instanceSize;
  r.depthAndSlots = model.depthAndSlots;
  r.vtable = model.vtable;
  r.indexAndLoader = model.indexAndLoader;
  writeWords(record, kernel::classRecordWords(r, constantWord));
  const Address locked[] = {record, nameString};
  // Record and name were allocated outside the heap just now, so both need slots of the side table
  // before the class is added to the suite.
  giveLockWords(locked, classes);
  suite.addClass(std::u16string(name), record, 0);
  return record;
}

// A failed allocation becomes kOutOfMemory, which callers may answer with another attempt; a
// SuiteCompileError from a step passes through unchanged.
std::unique_ptr<LoadedSuite> installSuite(const CompiledSuite& suite, const SuiteTarget& target) {
  try {
    return Installer(suite, target).run();
  } catch (const std::bad_alloc&) {
    throw SuiteCompileError(SuiteCompileError::kOutOfMemory, "Out of memory.");
  }
}

}  // namespace brevanic::suites
