// The M3G file loader, fed in blocks: the 12-byte identifier, then sections (plain or
// zlib-compressed, each closed by an Adler-32 of its bytes) holding the objects in order,
// each referring to earlier ones by index. An external reference stops the feed until the
// caller resolves it with the loaded object.
//
// Feed results: kOk (-1) all bytes taken, send more or end; an error status below -1; or
// n >= 0: the feed stopped after byte n of the block for an external reference, and the
// block's bytes from n on must be fed again after resolving.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "m3g/object3d.h"

namespace brevanic::m3g {

enum LoadStatus : std::int32_t {
  kLoadOk = -1,
  kLoadAbort = -2,
  kLoadNotFound = -3,
  kLoadRead = -4,
  kLoadUnableToCreate = -5,
  kLoadUnableToFree = -6,
  kLoadInvalidHeader = -7,
  kLoadInvalidBody = -8,
  kLoadInvalidChecksum = -9,
  kLoadUnknown = -10,
  kLoadDataPastEnd = -11,
};

class Loader : public EngineObject {
 public:
  Loader() : EngineObject(ClassIndex::kLoader) {}

  std::int32_t start(bool extensions);
  std::int32_t feed(const std::uint8_t* data, std::size_t length);
  std::int32_t end();
  // Ends the load with `status` (the caller failed); the objects loaded so far are dropped.
  void abort(std::int32_t status);
  bool containsExtensions() const { return extensions_; }

  int rootCount() const { return static_cast<int>(roots_.size()); }
  Object3D* root(int index) const;
  // The name of the external reference the load waits for, or null.
  const std::string* pendingReference() const;
  // Hands the loaded object for the pending reference and goes on with the section.
  void resolveReference(Object3D* object);

 private:
  std::int32_t processSections(std::int64_t blockStart);
  std::int32_t continueObjects();
  void finish(std::int32_t status);

  enum class State { kIdle, kIdentifier, kSections, kDone };
  State state_ = State::kIdle;
  std::int32_t failed_ = 0;
  bool extensions_ = false;
  std::vector<std::uint8_t> input_;   // bytes fed and not yet parsed
  std::vector<std::uint8_t> section_; // the objects of the section being parsed
  std::size_t sectionAt_ = 0;         // next object in section_
  std::uint64_t fileSize_ = 0, fedTotal_ = 0;
  bool headerSeen_ = false;
  std::string pending_;
  bool hasPending_ = false;
  std::vector<Ref<Object3D>> objects_;  // by file index; 0 null, 1 the header
  std::vector<bool> referenced_;
  std::vector<Ref<Object3D>> roots_;
};

}  // namespace brevanic::m3g
