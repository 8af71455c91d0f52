// Layout of the class records of the image and of loaded classes: VTables, interface-table
// groups, class records and their member records.
//
// Made of 32-bit target words for both the ARM runtime and the host image builder.
#pragma once

// Words of a class record and flags the allocation and type-check entries (arm/entries.S)
// read, and the array code's reference bit arrayCopyPrimitive (arm/copy.S) reads.
#define BREVANIC_CLASS_FLAGS_OFFSET 12
#define BREVANIC_CLASS_SUPERCLASS_OFFSET 20
#define BREVANIC_CLASS_INSTANCE_SIZE_OFFSET 28
#define BREVANIC_CLASS_DEPTH_OFFSET 32
#define BREVANIC_CLASS_VTABLE_OFFSET 36
#define BREVANIC_CLASS_FLAG_INTERFACE 0x0200
#define BREVANIC_CLASS_FLAG_ABSTRACT 0x0400
#define BREVANIC_CLASS_FLAG_THROWABLE 0x08000000
#define BREVANIC_CLASS_FLAG_NATIVE_RESOURCE 0x10000000
#define BREVANIC_ARRAY_CODE_REFERENCES 0x100

#ifndef __ASSEMBLER__
#include <cstddef>
#include <cstdint>

#include "layout/object_layout.h"

namespace brevanic::kernel {

// VTable. The class word of an object points at word 0; the words below it are addressed
// with negative indices from there.
//   word -1: the size word (instance size, or an array-class code, below)
//   words -2 ... -5: display, word -(d+1) = the ancestor at depth d, d = 1..4, else 0
//   below -5: reference map, signed 16-bit byte offsets read downwards starting with the
//             upper half of word -6, ended by a halfword holding minus twice their number
struct VTable {
  std::uint32_t classRecord;     // word 0
  std::uint32_t interfaceTable;  // word 1: first InterfaceGroup, or 0
  // word 2 onwards: one code address per virtual slot
};

inline constexpr int kVTableSizeWord = -1;
inline constexpr int kVTableDisplayDepthMax = 4;
inline constexpr int kVTableReferenceMapWord = -6;
inline constexpr unsigned kVTableFirstSlotWord = 2;

// Virtual slots java.lang.Object fixes.
inline constexpr unsigned kSlotHashCode = 0;
inline constexpr unsigned kSlotEquals = 1;
inline constexpr unsigned kSlotToString = 2;

constexpr int vtableDisplayWord(unsigned depth) { return -static_cast<int>(depth) - 1; }

// Size word of an array class: bit 31, bit 8 for reference elements, bits 0-1 = log2 of the
// element size.
inline constexpr std::uint32_t kArrayCodeFlag = 0x80000000;
inline constexpr std::uint32_t kArrayCodeReferences = BREVANIC_ARRAY_CODE_REFERENCES;
inline constexpr std::uint32_t kArrayCodeShiftMask = 3;

enum class ElementShift : std::uint32_t {
  kByte = 0,   // boolean, byte
  kShort = 1,  // char, short
  kWord = 2,   // int, float, references
  kLong = 3,   // long, double
};

constexpr std::uint32_t arrayClassCode(ElementShift shift, bool references) {
  return kArrayCodeFlag | (references ? kArrayCodeReferences : 0) |
         static_cast<std::uint32_t>(shift);
}
constexpr bool isArrayCode(std::uint32_t sizeWord) { return (sizeWord & kArrayCodeFlag) != 0; }
constexpr unsigned elementShift(std::uint32_t sizeWord) { return sizeWord & kArrayCodeShiftMask; }
constexpr bool holdsReferences(std::uint32_t sizeWord) {
  return (sizeWord & kArrayCodeReferences) != 0;
}

// Heap footprint of an object given its VTable's size word and, for arrays, its length.
constexpr std::uint32_t footprint(std::uint32_t sizeWord, std::int32_t length) {
  return roundToGranule(isArrayCode(sizeWord) ? arrayBytes(length, elementShift(sizeWord))
                                              : sizeWord);
}

// One group of an interface table; the code addresses of the receiver class's
// implementations follow, in the interface's method order.
struct InterfaceGroup {
  std::uint32_t interfaceClass;  // the interface's ClassRecord
  std::uint32_t next;            // next group, 0 in the last
};
inline constexpr unsigned kInterfaceGroupFirstMethodWord = 2;

// A class record, which is at the same time the java.lang.Class object of the class.
struct ClassRecord {
  ObjectHeader header;             // words 0-2; class word = java.lang.Class's VTable
  std::uint32_t flags;             // word 3, ClassFlag
  std::uint32_t name;              // word 4: String, or 0 for an unnamed class
  std::uint32_t superclass;        // word 5: superclass; element class for arrays
  std::uint32_t interfaces;        // word 6: Class[] of direct interfaces, or 0
  std::int32_t instanceSize;       // word 7: bytes incl. header (16 for arrays); see below
  std::uint32_t depthAndSlots;     // word 8: depth (low half), virtual slot count (high half)
  std::uint32_t vtable;            // word 9
  std::uint32_t constructor;       // word 10: no-argument constructor's code, or 0
  std::uint32_t staticInitializer; // word 11: code, or 0
  std::uint32_t indexAndLoader;    // word 12: class index (signed low half), loader (high half)
  std::uint32_t initState;         // word 13: run-time classes: address of the state byte
  std::uint32_t memberCounts;      // word 14: (FieldRecords << 16) + MethodRecords
};

// A run-time class record is an 84-byte java.lang.Class instance: the loader's reference
// fields follow the record.
struct RuntimeClassRecord {
  ClassRecord record;
  std::uint32_t loaderFields[6];  // words 15-20; word 16 holds the error of a failed load
};
inline constexpr unsigned kLoadErrorWord = 16;

static_assert(sizeof(ClassRecord) == 15 * 4);
static_assert(offsetof(ClassRecord, flags) == BREVANIC_CLASS_FLAGS_OFFSET);
static_assert(offsetof(ClassRecord, superclass) == BREVANIC_CLASS_SUPERCLASS_OFFSET);
static_assert(offsetof(ClassRecord, instanceSize) == BREVANIC_CLASS_INSTANCE_SIZE_OFFSET);
static_assert(offsetof(ClassRecord, depthAndSlots) == BREVANIC_CLASS_DEPTH_OFFSET);
static_assert(offsetof(ClassRecord, vtable) == BREVANIC_CLASS_VTABLE_OFFSET);
static_assert(offsetof(ClassRecord, indexAndLoader) == 12 * 4);
static_assert(offsetof(ClassRecord, memberCounts) == 14 * 4);
static_assert(sizeof(RuntimeClassRecord) == 84);
static_assert(offsetof(RuntimeClassRecord, loaderFields[1]) == kLoadErrorWord * 4);

// Word 7 of a run-time class registered but not yet linked; other negative values mean
// that loading failed.
inline constexpr std::int32_t kInstanceSizeUnlinked = -3;
inline constexpr std::int32_t kArrayClassInstanceSize = 16;

// Flag bits of ClassRecord word 3.
namespace class_flags {
inline constexpr std::uint32_t kAccessMask = 0xFFF;
inline constexpr std::uint32_t kPublic = 0x0001;
inline constexpr std::uint32_t kFinal = 0x0010;
inline constexpr std::uint32_t kSuper = 0x0020;
inline constexpr std::uint32_t kInterface = BREVANIC_CLASS_FLAG_INTERFACE;
inline constexpr std::uint32_t kAbstract = BREVANIC_CLASS_FLAG_ABSTRACT;
inline constexpr std::uint32_t kArrayAccess = 0x19;
inline constexpr std::uint32_t kNewInstanceAnyPackage = 1u << 14;
inline constexpr std::uint32_t kNewInstanceRefused = 1u << 15;
inline constexpr std::uint32_t kStateImage16 = 1u << 16;
inline constexpr std::uint32_t kInitNotFailed = 1u << 18;
inline constexpr std::uint32_t kLoaded = 1u << 19;
inline constexpr std::uint32_t kInitStarted = 1u << 20;
inline constexpr std::uint32_t kInitialized = 1u << 21;
inline constexpr std::uint32_t kVisibleByName = 1u << 23;
inline constexpr std::uint32_t kPrimitive = 1u << 24;
inline constexpr std::uint32_t kArray = 1u << 25;
inline constexpr std::uint32_t kThrowable = BREVANIC_CLASS_FLAG_THROWABLE;
inline constexpr std::uint32_t kNativeResource = BREVANIC_CLASS_FLAG_NATIVE_RESOURCE;
inline constexpr std::uint32_t kNoInitCheck = 1u << 29;
inline constexpr std::uint32_t kNamed = 1u << 31;
// What the linker records in the same word while it links a class. A linked class has not
// failed its initialisation; a class loaded at run time is visible by name.
inline constexpr std::uint32_t kLinked = kInitNotFailed;
inline constexpr std::uint32_t kInstantiable = 1u << 22;
inline constexpr std::uint32_t kLoadedAtRunTime = kVisibleByName;
// A new array class, before the element class's public bit: final and abstract, loaded,
// instantiable and loaded at run time.
inline constexpr std::uint32_t kArrayClassFlags =
    kArray | kLoadedAtRunTime | kInstantiable | kLoaded | kAbstract | kFinal;
// State bits every image class carries.
inline constexpr std::uint32_t kImageClassState =
    kStateImage16 | kInitNotFailed | kLoaded | kInitStarted | kInitialized;
// Classes newInstance refuses outright: interface, abstract, primitive or array.
inline constexpr std::uint32_t kNotInstantiable = kInterface | kAbstract | kPrimitive | kArray;
}  // namespace class_flags

constexpr std::uint32_t classDepth(const ClassRecord& c) { return c.depthAndSlots & 0xFFFF; }
constexpr std::uint32_t virtualSlotCount(const ClassRecord& c) { return c.depthAndSlots >> 16; }
constexpr std::int16_t classIndex(const ClassRecord& c) {
  return static_cast<std::int16_t>(c.indexAndLoader & 0xFFFF);
}
constexpr std::uint32_t loaderNumber(const ClassRecord& c) { return c.indexAndLoader >> 16; }
constexpr std::uint32_t fieldRecordCount(const ClassRecord& c) { return c.memberCounts >> 16; }
constexpr std::uint32_t methodRecordCount(const ClassRecord& c) {
  return c.memberCounts & 0xFFFF;
}

// Member records follow an image class record directly: its MethodRecords, then its
// FieldRecords.
struct MethodRecord {
  std::uint32_t flags;        // MethodFlag
  std::uint32_t key;          // (signature value << 16) | name value
  std::uint32_t code;         // code address
  std::uint32_t sizeAndSlot;  // (code size in bytes << 16) | virtual slot
};

struct FieldRecord {
  std::uint32_t flags;  // FieldFlag
  std::uint32_t key;    // (type value << 16) | name value (0 for unnamed private fields)
  std::uint32_t value;  // instance: byte offset; constant: the value; static: storage address
  std::uint32_t zero;
};

static_assert(sizeof(MethodRecord) == 16 && sizeof(FieldRecord) == 16);

namespace method_flags {
inline constexpr std::uint32_t kPublic = 0x0001;
inline constexpr std::uint32_t kStatic = 0x0008;
inline constexpr std::uint32_t kFinal = 0x0010;
inline constexpr std::uint32_t kSynchronized = 0x0020;
inline constexpr std::uint32_t kConstructor = 1u << 26;
inline constexpr std::uint32_t kAlways = 1u << 31;
}  // namespace method_flags
inline constexpr std::uint32_t kNotVirtualSlot = 0xFFFF;

namespace field_flags {
inline constexpr std::uint32_t kStatic = 0x0008;
inline constexpr std::uint32_t kConstant = 1u << 24;
inline constexpr std::uint32_t kNamed = 1u << 31;
}  // namespace field_flags

constexpr std::uint32_t memberKey(std::uint16_t signature, std::uint16_t name) {
  return (static_cast<std::uint32_t>(signature) << 16) | name;
}

// Class tables: an image class's index is its position in the image class table + 16;
// run-time index k (negative) lives in slot ~k of the run-time class table.
inline constexpr std::int32_t kImageClassIndexBase = 16;
inline constexpr std::uint32_t kRuntimeClassTableInitialSlots = 32;
constexpr std::uint32_t runtimeClassSlot(std::int32_t index) {
  return static_cast<std::uint32_t>(~index);
}

}  // namespace brevanic::kernel
#endif
