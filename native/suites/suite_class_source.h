#pragma once
// Where the linker of a suite finds classes: image classes through views of their records
// (an image class is never read from the suite, so a suite cannot replace one), every other
// class from the suite's JAR, except classes of the platform's packages, which a suite may
// not define.
#include "compiler/core/class_data_pool.h"
#include "compiler/link/linker.h"
#include "suites/image_views.h"
#include "suites/jar_file.h"

namespace brevanic::suites {

class SuiteClassSource final : public compiler::link::ClassSource {
 public:
  // With a class-data pool, the class files read count against its budget until
  // giveBackBytes (std::bad_alloc when they do not fit).
  SuiteClassSource(const JarFile& jar, const ImageViews& image, compiler::ClassDataPool* classData = nullptr)
      : jar_(jar), image_(image), classData_(classData) {}

  // The class file "a/b/C.class" of "a.b.C", CRC-checked; false when the class is in a
  // platform package, the JAR has none or the entry cannot be read (the class is then not
  // found, as on a JVM).
  bool classBytes(std::string_view dottedName, std::vector<std::uint8_t>& bytes) override;
  bool imageClass(std::string_view dottedName, compiler::link::ImageClassView& view) override {
    return image_.view(dottedName, view);
  }

  // The bytes the next request for dottedName answers, read already by the caller.
  void preload(std::string_view dottedName, std::vector<std::uint8_t> bytes) {
    count(bytes.size());
    preloadedName_ = dottedName;
    preloaded_ = std::move(bytes);
  }

  // The class files read so far have been parsed (or dropped): they count no longer.
  void giveBackBytes() {
    if (classData_) classData_->give(held_);
    held_ = 0;
  }

 private:
  void count(std::size_t bytes) {
    if (!classData_) return;
    classData_->take(bytes);
    held_ += bytes;
  }

  std::string preloadedName_;
  std::vector<std::uint8_t> preloaded_;
  const JarFile& jar_;
  const ImageViews& image_;
  compiler::ClassDataPool* classData_;
  std::size_t held_ = 0;  // bytes counted in the pool
};

}  // namespace brevanic::suites
