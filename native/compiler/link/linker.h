#pragma once
// The linker: finds and creates classes by name, loads and prepares them (field layout,
// static storage, virtual slots), answers the hierarchy questions of the verifier and the
// compiler, resolves constant-pool references with their access checks and builds the
// dispatch structures. Link errors are Errors with the exact texts below; a class that failed
// keeps its error and every later user of it gets the same one.
//
//   abstract method called: C.m(desc)<context>         Error
//   circular super class: C                            Error
//   class format error in <context class>              Error
//   incompatible class change in C<context>            Error
//   class not found: C<context>                        NoClassDefFoundError
//   field not found: C.f<context>                      Error
//   method not found: C.m(desc)<context>               Error
//   verify error N in <context class>                  NoClassDefFoundError
//
// <context> is empty when no class is being worked on, else " (used in C)" or, with a
// method set, " (used in C.m)".
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "compiler/classfile/class_file.h"
#include "compiler/core/arena.h"
#include "compiler/core/class_data_pool.h"
#include "compiler/core/error.h"
#include "compiler/link/class_model.h"
#include "compiler/names/name_table.h"
#include "compiler/names/signature.h"

namespace brevanic::compiler::link {

// Where the class files of the classes the linker loads come from (host: class folders and
// JARs; device: the suite being compiled).
class ClassSource {
 public:
  virtual ~ClassSource() = default;
  // The bytes of the class file of a dotted class name; false when there is none.
  virtual bool classBytes(std::string_view dottedName, std::vector<std::uint8_t>& bytes) = 0;
  // Device: answers true and fills view when the name is a class of the class image the
  // loader may link against. Image classes come linked; their class files are never read.
  // The host links against no image.
  virtual bool imageClass(std::string_view dottedName, ImageClassView& view) { return false; }
};

// How class indexes are handed out: image classes 16, 17, ...; run-time classes -1, -2, ...
// skipping -32.
enum class IndexMode { Image, RunTime };

// Invocation kinds for method resolution.
inline constexpr std::uint32_t kInvokeInterface = 0x200;  // invokeinterface
inline constexpr std::uint32_t kInvokeSpecial = 0x20;     // invokespecial
inline constexpr std::uint32_t kInvokeStatic = 0x8;       // invokestatic

struct LinkerOptions {
  IndexMode indexMode = IndexMode::Image;
  std::size_t arenaBudget = 256u << 20;  // parsed class files and link state
  // Where parsed classes keep their bulky data, owned by each ClassFile; none: the arena.
  ClassDataPool* classData = nullptr;
};

class Linker final : public names::ClassIndexer {
 public:
  Linker(names::NameTables& names, ClassSource& source, LinkerOptions options = {});
  ~Linker() override;

  names::NameTables& names() { return names_; }

  // Class lookup: the class of a dotted name or array descriptor, loaded, parsed and linked
  // (superclass and interfaces first) as needed. A class that cannot be found fails with
  // "class not found: " + name + context.
  Result<LinkClass*> lookupClass(std::string_view name);
  // The class known under a name, whatever its state; null when none.
  LinkClass* findClass(std::string_view name) const;
  // The class with an index; null when none.
  LinkClass* classAt(ClassIndex index) const;
  // Every class known so far, in index order.
  const std::vector<LinkClass*>& classes() const { return classes_; }

  // names::ClassIndexer: indexes of names (placeholders made as needed) and names of indexes.
  ClassIndex classIndex(std::string_view dottedName) override;
  std::string_view classNameAt(ClassIndex index) const override;

  // Hierarchy queries over linked classes.
  static bool isSubclassOf(const LinkClass* sub, const LinkClass* super);  // sub == super counts
  static bool implements(const LinkClass* cls, const LinkClass* interface);
  // Whether a value of class `from` may be stored where `to` is expected (arrays covariant,
  // every class assignable to an interface only when it implements it).
  static bool isAssignable(const LinkClass* to, const LinkClass* from);
  // The same by names (dotted names or array descriptors); loads the classes named.
  Result<bool> isAssignable(std::string_view to, std::string_view from);

  // Member lookup in a class and its ancestors (fields: the class, then recursively its
  // interfaces, then up the superclass chain; methods: up the superclass chain, then the
  // interfaces of each class).
  const FieldDesc* findField(const LinkClass* cls, NameValue name, std::uint16_t type) const;
  const MethodDesc* findMethod(const LinkClass* cls, NameValue name, NameValue signature) const;

  // Resolution of constant-pool entries of a linked, parsed class.
  Result<LinkClass*> resolveClass(const LinkClass& current, std::uint16_t cpIndex);
  Result<const FieldDesc*> resolveField(const LinkClass& current, std::uint16_t cpIndex,
                                        bool isStatic);
  // A putfield or putstatic of a resolved field: a final field of another class is refused
  // with the incompatible-change error of its class.
  Status checkFieldStore(const LinkClass& current, const FieldDesc& field) const;
  // invokeFlags: kInvokeInterface, kInvokeSpecial, kInvokeStatic or 0 (invokevirtual).
  Result<const MethodDesc*> resolveMethod(const LinkClass& current, std::uint16_t cpIndex,
                                          std::uint32_t invokeFlags);

  // The array class whose elements are of the class a Class entry names ("[" + name for
  // arrays, else "[L" + name + ";"), access-checked.
  Result<LinkClass*> arrayClassOf(const LinkClass& current, std::uint16_t cpIndex);
  // The array class of a primitive type code 4 to 11 ("[Z" ... "[J").
  Result<LinkClass*> primitiveArrayClass(std::uint16_t typeCode);

  // The runtime trap compiled code calls where it refers to a class that failed: 7 (the
  // NoClassDefFoundError trap) when its error is missing or a NoClassDefFoundError, else 5.
  static int failedClassTrap(const LinkClass& cls);

  // The final pass: dispatch structures of an instantiable class or an array class.
  Result<DispatchTables> buildDispatch(const LinkClass& cls);

  // The error context: the class being worked on and, optionally, a method name value.
  void setContext(std::string_view className, NameValue method = 0);
  void clearContext();
  std::string contextText() const;

  // Link errors with the exact texts (see above), in the current context.
  Error abstractMethodError(std::string_view cls, NameValue name, NameValue signature) const;
  Error circularSuper(std::string_view cls) const;
  Error formatError() const;
  Error incompatibleChange(std::string_view cls) const;
  Error classNotFound(std::string_view cls) const;
  Error fieldNotFound(std::string_view cls, NameValue name) const;
  Error methodNotFound(std::string_view cls, NameValue name, NameValue signature) const;
  Error verifyError(int code) const;

 private:
  struct Impl;
  friend struct Impl;
  names::NameTables& names_;
  ClassSource& source_;
  LinkerOptions options_;
  Arena arena_;
  std::vector<LinkClass*> classes_;
  std::vector<std::unique_ptr<LinkClass>> owned_;
  std::unordered_map<std::string, LinkClass*> byName_;
  std::unordered_map<ClassIndex, LinkClass*> byIndex_;
  std::string contextClass_;
  NameValue contextMethod_ = 0;
  std::int32_t nextIndex_;
  int linkNesting_ = 0;  // classes being linked inside one another
};

}  // namespace brevanic::compiler::link
