#pragma once
// A small world of classes for the verifier's tests: a class table with superclasses and
// interfaces, declared fields and methods, and the constant pool of the class under test
// (t.Sample extends t.Base). Methods to verify are written as bytecode with their frames.
#include <cstdint>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "compiler/classfile/class_file.h"
#include "compiler/verify/class_context.h"
#include "compiler/verify/verifier.h"

namespace brevanic::compiler::verify::testing {

using classfile::CpTag;
using classfile::ItemTag;
using classfile::VerificationItem;

// Constant-pool indexes of the pool of t.Sample.
namespace cp {
enum : std::uint16_t {
  Object = 1, Sample, String, Int, Float, Long, Double = 8, Str = 10,
  SampleCount,      // Fieldref t.Sample.count I
  SampleTotal,      // Fieldref t.Sample.total J, static
  ObjectInit,       // Methodref java.lang.Object.<init> ()V
  SampleRun,        // Methodref t.Sample.run ()V
  RunnableRun,      // InterfaceMethodref t.Runnable.run ()V
  Runnable,         // Class t.Runnable
  IntArray,         // Class [I
  Throwable,        // Class java.lang.Throwable
  BaseInherited,    // Fieldref t.Base.inherited I
  BaseInit,         // Methodref t.Base.<init> ()V
  Base,             // Class t.Base
  SampleInit,       // Methodref t.Sample.<init> ()V
  IntArray2,        // Class [[I
  Utf8,             // Utf8
  SampleStat,       // Methodref t.Sample.stat (I)I, static
  StringArray,      // Class [Ljava.lang.String;
  SampleInitI,      // Methodref t.Sample.<init> (I)V
  SampleName,       // Fieldref t.Sample.name Ljava/lang/String;
  Exception,        // Class java.lang.Exception
  OtherFoo,         // Methodref t.Other.foo ()V
  Other,            // Class t.Other
  OtherInit,        // Methodref t.Other.<init> ()V
  SampleTakeLong,   // Methodref t.Sample.take (JLjava/lang/String;D)V, static
  Missing,          // Class t.Missing (no such class)
  Count,
};
}  // namespace cp

// The constant-pool indexes the cases use: those of the test world's pool, or of a class file
// written for the cases.
struct Pool {
  std::uint16_t sample, string, intConst, longConst, str, sampleCount, objectInit, runnableRun,
      intArray, throwable, baseInherited, baseInit, sampleInit, intArray2, otherFoo, other,
      otherInit, exception, missing;
};

class TestWorld final : public ClassContext {
 public:
  TestWorld();

  ClassRef self() const override { return self_; }
  std::string_view selfName() const override { return "t.Sample"; }
  std::uint16_t poolCount() const override { return cp::Count; }
  CpTag tag(std::uint32_t index) const override;
  std::string_view className(std::uint32_t index) const override;
  const classfile::MemberRef* memberRef(std::uint32_t index) const override;
  ClassRef find(std::string_view name) override;
  std::string_view name(ClassRef c) const override { return at(c).name; }
  ClassRef superclass(ClassRef c) const override { return at(c).super; }
  bool isInterface(ClassRef c) const override { return at(c).interface; }
  bool isAssignableFrom(ClassRef to, ClassRef from) override;
  Result<ClassRef> resolveClass(std::uint16_t index) override;
  Result<Member> resolveField(std::uint16_t index, bool isStatic) override;
  Result<Member> resolveMethod(std::uint16_t index, std::uint32_t invocation) override;

  // Makes the class under test have no superclass (as java.lang.Object has none).
  void dropSuperclass() { classes_[(self_ - 16) / 4].super = 0; }

 private:
  struct Class {
    std::string name;
    ClassRef super = 0;
    bool interface = false;
    std::vector<ClassRef> interfaces;
  };
  struct Entry {
    CpTag tag = CpTag::Invalid;
    std::string text;  // Class: dotted name
    classfile::MemberRef ref;
    std::string refClass, refName, refDescriptor;
    bool isStatic = false;
  };
  const Class& at(ClassRef c) const { return classes_[(c - 16) / 4]; }
  ClassRef add(std::string name, std::string super, bool interface = false);
  void entry(std::uint16_t index, CpTag tag, std::string text = {});
  void member(std::uint16_t index, CpTag tag, std::string cls, std::string name,
              std::string descriptor, bool isStatic = false);

  std::vector<Class> classes_;
  std::map<std::string, ClassRef, std::less<>> byName_;
  Entry pool_[cp::Count];
  ClassRef self_ = 0;
};

// A method to verify: bytecode, handlers and frames, owned here.
struct MethodSpec {
  struct Frame {
    std::uint16_t offset;
    std::vector<VerificationItem> locals, stack;
  };
  std::string name = "m";
  std::string descriptor = "()V";
  std::uint32_t flags = classfile::acc::kStatic;
  std::uint16_t maxStack = 4, maxLocals = 4;
  std::vector<std::uint8_t> code;
  std::vector<classfile::ExceptionHandler> handlers;
  std::vector<Frame> frames;

  classfile::Method method() const;

 private:
  mutable std::vector<classfile::StackMapFrame> built_;
};

// Verifies the methods in t.Sample; facts, when given, receives one entry per method.
Status verifyMethods(TestWorld& world, std::initializer_list<const MethodSpec*> methods,
                     std::vector<MethodFacts>* facts = nullptr, StateObserver* observer = nullptr);

// Stack-map items.
inline VerificationItem item(ItemTag tag, std::uint16_t data = 0) { return {tag, data}; }
inline const VerificationItem kTopItem{ItemTag::Top, 0}, kInt{ItemTag::Integer, 0},
    kFloatItem{ItemTag::Float, 0}, kLongItem{ItemTag::Long, 0}, kDoubleItem{ItemTag::Double, 0},
    kNullItem{ItemTag::Null, 0}, kThisItem{ItemTag::UninitializedThis, 0};
inline VerificationItem object(std::uint16_t classIndex) { return {ItemTag::Object, classIndex}; }
inline VerificationItem uninit(std::uint16_t offset) { return {ItemTag::Uninitialized, offset}; }

}  // namespace brevanic::compiler::verify::testing
