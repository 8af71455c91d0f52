#pragma once
// The classes of the image: every class of the platform and program inputs loaded and linked,
// with the array and primitive classes the image needs, and the names of all of them in the
// image parts of the three name tables.
//
// Names enter the tables as the parser meets them, so the classes are loaded twice: once to
// gather every name, then again over tables whose image part holds them all, so every name
// value in a record is an image value. The second load must add no run-time name.
#include <memory>
#include <string>
#include <vector>

#include "class_path.h"
#include "compiler/link/linker.h"
#include "compiler/names/name_table.h"

namespace brevanic::tools::image {

// The three kinds of image class.
enum class ClassKind {
  Api,       // public API packages: named, member records of public and protected members
  Internal,  // platform internals: named; visible by name only when class code asks for it
  Program,   // tests and programs: visible by name, member records, initialised lazily
};

struct ImageClass {
  compiler::link::LinkClass* link = nullptr;  // null: an index that names no loaded class
  ClassKind kind = ClassKind::Internal;
  bool visibleByName = false;
  // Initialised by the first code that uses it rather than at start-up: program classes, and
  // the platform internals that nothing but their own feature uses
  // (classimage/first_use_classes.h).
  bool initialisedOnUse = false;
};

struct ClassInputs {
  std::vector<std::string> platform;      // class folders and JARs of the platform library
  std::vector<std::string> program;       // class folders and JARs of program classes
  std::vector<std::string> visibleNames;  // internals class code loads by name
};

// Whether a dotted class name lies in the public API packages.
bool isApiClassName(std::string_view name);

class ImageClasses {
 public:
  ImageClasses();
  ~ImageClasses();

  // Loads everything; false with one message per problem in errors.
  bool load(const ClassInputs& inputs, std::vector<std::string>& errors);

  // Image classes by class index: entry i has index i + 16.
  const std::vector<ImageClass>& classes() const { return classes_; }
  const ImageClass* find(std::string_view name) const;
  // Takes in the classes the linker made since (array classes compiled code names).
  void addNewClasses();

  compiler::link::Linker& linker() { return *linker_; }
  compiler::names::NameTables& names() { return *names_; }
  const compiler::names::ImageTableBuilder& methodNames() const { return *methodNames_; }
  const compiler::names::ImageTableBuilder& fieldNames() const { return *fieldNames_; }
  const compiler::names::ImageTableBuilder& signatures() const { return *signatures_; }

 private:
  bool linkAll(compiler::link::Linker& linker, std::vector<std::string>* errors);

  ClassPath classPath_;
  std::unique_ptr<compiler::names::ImageTableBuilder> methodNames_, fieldNames_, signatures_;
  std::unique_ptr<compiler::names::NameTables> names_;
  std::unique_ptr<compiler::link::Linker> linker_;
  std::vector<ImageClass> classes_;
};

}  // namespace brevanic::tools::image
