// What the method compiler needs to know about the world outside the method: constant-pool
// references resolved to offsets, slots and symbolic targets. The host image builder answers
// from the linker's layout of the image; the device answers from the suite's linked classes
// and the image's records. The compiler never sees a class record or a host pointer, only
// codegen::Targets it hands on to the code sink.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "compiler/codegen/target.h"
#include "compiler/core/error.h"

namespace brevanic::compiler::translate {

using codegen::Target;

struct ResolvedField {
  // The field's type as a descriptor letter: Z B C S I F J D, or L for any reference.
  char type = 'I';
  int32_t offset = 0;      // instance fields: byte offset in the object
  Target address;          // static fields: where the value is stored
  // A static field whose record holds its value is read as that constant (low word first;
  // a String constant is `literal`). A store by its own class leaves the record alone: the
  // value every read sees is the constant.
  bool constant = false;
  uint32_t low = 0, high = 0;
  Target literal;
  // The class initialisation check: the static initialiser to call before the access.
  std::optional<Target> initializer;
};

enum class Dispatch : uint8_t { Direct, Virtual, Interface };

// Methods of the image's library that the compiler expands in place of a call. String's
// length(), and the character reads charAt(int) and at(int), checked against the count as
// charAt checks, and StringBuffer's length() are exact. The others run their common case in
// place and call the method itself for the rest (a full buffer, an index out of range, a
// receiver of another class, a lock held), so that every exception, every wait for a lock
// and every override comes from the method as before:
// - Object's constructor, which does nothing: no code at all (every constructor's chain ends
//   in it);
// - String (final): indexOf(int, int), a runtime routine that reads the characters where
//   the method would and answers what it would, so the method is never called;
// - StringBuffer (final): charAt(int), append(char), both synchronized, while no thread
//   holds the buffer's lock (as Vector's below);
// - StringBuffer.toString(): a runtime routine that reads a reused buffer's short line out
//   (the array, the copy and the String, bufferToString) while no thread holds its lock,
//   and declines (0) for the method to do the rest;
// - StringBuffer.copiedString(char[], int), private: a runtime routine that makes the array
//   and the String and copies the characters, where the method makes three calls;
// - System.arraycopy between arrays of one primitive class, both ranges inside them (a
//   runtime routine that neither polls nor allocates, so the arrays stay where they are);
// - Vector, for a receiver of exactly that class: size(), and the synchronized elementAt(int)
//   and addElement(Object) while no thread holds the vector's lock. Threads switch only
//   where code polls or calls, so an expansion that does neither and finds the lock free
//   runs as if it had taken and released it.
enum class Inline : uint8_t {
  None,
  ObjectInit,
  StringLength,
  StringCharAt,
  StringIndexOfChar,
  BufferLength,
  BufferCharAt,
  BufferAppendChar,
  BufferSetLength,
  BufferToString,
  BufferCopiedString,
  ArrayCopy,
  VectorSize,
  VectorElementAt,
  VectorAddElement
};

struct ResolvedMethod {
  Dispatch dispatch = Dispatch::Direct;
  Target entry;             // Direct: the method's entry
  uint32_t slot = 0;        // Virtual: vtable slot; Interface: index in the interface's group
  Target interfaceRecord;   // Interface: the interface's class record
  std::optional<Target> initializer;  // invokestatic: the class initialisation check
  bool nativeDirect = false;          // a native entered directly: registers saved first
  // The callee makes calls itself and belongs to a class loaded at run time; two such calls
  // give the method a reschedule poll at its exit.
  bool countsForExitPoll = false;
  // The call gets the compiling method's class as an extra last argument (Class.newInstance
  // compiled as a call of the routine that checks the caller's access).
  bool passCallerClass = false;
  Inline inlined = Inline::None;
  // Vector's expansions: the class record a receiver's class must be; StringBuffer's
  // toString and copiedString: String's, passed to the routine.
  Target inlinedClass;
};

struct ResolvedClass {
  Target record;
  std::optional<Target> initializer;  // new: the class initialisation check
};

// A static field that the static initialiser sets from its constant before anything else.
struct StaticConstant {
  Target address;
  char type;  // descriptor letter
  uint32_t low, high;
};

class Environment {
 public:
  virtual ~Environment() = default;

  // The class being compiled (the lock of static synchronized methods, the caller class of
  // Class.newInstance, the class an initialiser guard initialises).
  virtual Target selfClass() = 0;
  // Field and method references (opcode: the field or invoke instruction). A reference that
  // does not resolve compiles into a call of the link-error trap with the error's message at
  // that instruction: the method fails only where, and when, it uses the reference. A put to
  // a final field of another class is refused with the linker's incompatible-change error.
  virtual Result<ResolvedField> field(uint16_t cpIndex, uint8_t opcode) = 0;
  virtual Result<ResolvedMethod> method(uint16_t cpIndex, uint8_t opcode) = 0;
  // Class references of new, checkcast, instanceof and catch clauses; a failure sends new,
  // checkcast and instanceof to the link-error trap.
  virtual Result<ResolvedClass> classAt(uint16_t cpIndex) = 0;
  // anewarray: the class of arrays of the class at cpIndex.
  virtual Result<Target> arrayOf(uint16_t cpIndex) = 0;
  // multianewarray: the array class at cpIndex and the classes of its inner levels, outermost
  // first, `dimensions` classes in all.
  virtual Result<std::vector<Target>> arrayLevels(uint16_t cpIndex, uint32_t dimensions) = 0;
  // newarray: the array class of a primitive type code (4 boolean ... 11 long).
  virtual Target primitiveArray(uint8_t typeCode) = 0;
  // A String constant of the pool.
  virtual Target string(uint16_t cpIndex) = 0;
  // A String object holding `text` (the message of a link error the code raises).
  virtual Target message(const std::string& text) = 0;
  // The static initialiser's constant stores (empty for other methods).
  virtual std::vector<StaticConstant> staticConstants() = 0;
};

}  // namespace brevanic::compiler::translate
