#pragma once
// The class image as the linker of suites sees it: read-only views of the image's own class
// records, member records and name tables, never a second description of the image. Suite
// classes link against the image classes a loader may name (API classes, classes visible by
// name, their arrays and the primitive classes); member names and signatures keep the
// values of the image's tables, so what the suite adds goes to the tables' run-time parts.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "compiler/link/class_model.h"
#include "compiler/names/name_table.h"
#include "kernel/strings/interned_strings.h"
#include "layout/image_header.h"
#include "layout/memory_words.h"

namespace brevanic::suites {

// One of the image's name tables (an int[] of the shift and the bucket byte strings).
class ImageNameBuckets final : public compiler::names::ImageBuckets {
 public:
  explicit ImageNameBuckets(kernel::Address table) : table_(table) {}
  std::span<const std::uint8_t> bucket(std::uint32_t index) const override;

 private:
  kernel::Address table_;
};

class ImageViews {
 public:
  explicit ImageViews(const kernel::ImageHeader& image);

  // Name tables whose image parts are the image's; they must not outlive this object.
  std::unique_ptr<compiler::names::NameTables> nameTables() const;

  // The record of the image class a suite may link against under a dotted name (arrays by
  // descriptor), or 0.
  kernel::Address find(std::string_view dottedName) const;
  // The view of that class; false when there is none.
  bool view(std::string_view dottedName, compiler::link::ImageClassView& view) const;

  // Whether a class of this dotted name would join a package of the platform: every name
  // under java. and javax., and every package that holds a platform class. A suite defines no
  // class there, so it gains no package access to platform classes and members.
  bool inSystemPackage(std::string_view dottedName) const;

  // Whether the image holds a class of this dotted name, visible to suites or not.
  bool holds(std::string_view dottedName) const { return allNames_.count(std::string(dottedName)) != 0; }

  // The code of the method a member record of the class at `record` names, or 0.
  static kernel::Address methodCode(kernel::Address record, std::uint16_t nameValue,
                                    std::uint16_t signatureValue);

  // The image's interned String equal to text, or 0.
  kernel::Address internedString(const std::u16string& text) const {
    return kernel::findInInternTable(internTable_, text);
  }

  // The dotted name a class record carries.
  static std::string nameOf(kernel::Address record);
  // Whether the class record carries this dotted name (compared in place, nothing made).
  static bool named(kernel::Address record, std::string_view dottedName);

 private:
  ImageNameBuckets methodNames_, fieldNames_, signatures_;
  kernel::Address internTable_;
  std::unordered_map<std::string, kernel::Address> byName_;
  std::unordered_set<std::string> platformPackages_;
  std::unordered_set<std::string> allNames_;
};

}  // namespace brevanic::suites
